// Writing replies to standard output, which the host has bound to the request.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kHtmlHeader = "Content-Type: text/html\r\n\r\n";
constexpr std::string_view kForbidden = "Status: 403 Forbidden\r\n\r\n";
constexpr std::string_view kMethodNotAllowed = "Status: 405 Method Not Allowed\r\nAllow: GET, HEAD, POST\r\n\r\n";
constexpr std::string_view kMisdirected = "Status: 421 Misdirected Request\r\n\r\n";  // a Host of someone else

// A form of hidden inputs, which is how every value reaches a page's script. A browser reads exactly the value that was
// added, and never runs it, so pages do no HTML escaping of their own.
class HiddenForm {
public:
    static HiddenForm OfPage() { return {"", "hiddenValForm"}; }
    // A whole reply, with its header.
    static HiddenForm OfFragment() { return {kHtmlHeader, "hiddenValForm_Div"}; }

    void Add(std::string_view key, std::string_view value);
    void Write();

private:
    HiddenForm(std::string_view header, std::string_view name);

    std::string m_text;
};

namespace fcgiCom {

void WriteReply(std::string_view text);

void ResponseSingleStr(std::string_view value);
void ResponseJson(int retcode, const char* message);
void OutputHtmlTail();

}  // namespace fcgiCom
