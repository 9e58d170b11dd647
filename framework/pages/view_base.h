#pragma once

#include <algorithm>
#include <string>

#include "framework/http/page_values.h"
#include "framework/servlets/servlet.h"
#include "platform/include/util/watched_files.h"

class CHttpResponse;

// While this file exists, the device is testing itself.
constexpr const char* kSelfTestMarker = "/tmp/selftestd_testing";

// The marker files of the hardware and of the self test, as they are now. Cheap enough for every request.
util::WatchedFiles& Markers();

// The base of every page view: it writes the page's template, and after it the values as a hidden form.
class CHttpViewBase : public CLeafServlet {
public:
    // The page's name is also that of its template, without ".html".
    CHttpViewBase(int pageNumber, std::string pageName) : CLeafServlet(pageNumber), m_pageName(std::move(pageName)) {}

    // 0, or -1 when a template is missing.
    virtual int ResponsePage(CHttpResponse& response, PageValueMap& values);
    // The values alone.
    virtual int ResponseDivCont(PageValueMap& values);

private:
    static void SetHiddenValue(const PageValueMap& values, util::WatchedFiles& markers);

    const std::string m_pageName;
};

template <size_t Size>
struct PageName {
    constexpr PageName(const char (&name)[Size]) { std::copy_n(name, Size, text); }
    char text[Size]{};
};

// A view that adds nothing but its page's number and name.
template <int Number, PageName Name>
class PlainView : public CHttpViewBase {
public:
    PlainView() : CHttpViewBase(Number, Name.text) {}
};
