#include "framework/http/replies.h"

#include <cstdio>

#include "platform/include/util/text.h"

namespace {

// An "&" is only escaped where a browser could take it for the start of a character reference.
bool CouldStartReference(std::string_view after) {
    return !after.empty() && (after[0] == '#' || isalpha(static_cast<unsigned char>(after[0])) != 0);
}

}  // namespace

HiddenForm::HiddenForm(std::string_view header, std::string_view name) {
    m_text.append(header).append("<form name='").append(name).append("'>\n");
}

void HiddenForm::Add(std::string_view key, std::string_view value) {
    m_text.append("<input id=hc").append(key).append(" type=hidden value='");
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\'') {
            m_text += "&apos;";
        } else if (value[i] == '\r') {
            m_text += "&#13;";
        } else if (value[i] == '&' && CouldStartReference(value.substr(i + 1))) {
            m_text += "&amp;";
        } else {
            m_text += value[i];
        }
    }
    m_text += "'>\n";
}

void HiddenForm::Write() {
    m_text += "</form>\n";
    fcgiCom::WriteReply(m_text);
}

namespace fcgiCom {

void WriteReply(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

void ResponseSingleStr(std::string_view value) {
    HiddenForm form = HiddenForm::OfFragment();
    form.Add("SingleResult", value);
    form.Write();
}

void ResponseJson(int retcode, const char* message) {
    WriteReply("Content-Type: application/json\r\n\r\n");
    WriteReply(util::Format(R"({"retcode":%d, "message":"%s"})", retcode, message));
}

void OutputHtmlTail() { WriteReply("</body>\n</html>\n"); }

}  // namespace fcgiCom
