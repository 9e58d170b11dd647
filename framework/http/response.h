#pragma once

#include <string>

#include "framework/http/replies.h"
#include "framework/http/templates.h"

// The page that a view is making.
class CHttpResponse {
public:
    std::string& GetBuffer() { return m_page; }

    // Expands the includes and the title.
    void LoadFrame() { SSIOfHtmlBuf(m_page); }

    void flush() {
        fcgiCom::WriteReply(m_page);
        m_page.clear();
    }

private:
    std::string m_page;
};
