// The page escape scheme, URL decoding, and HTML escaping.
#pragma once

#include <string>
#include <string_view>

namespace fcgiCom {

// In the page escape scheme a backtick and a letter from A to K stand for ` & = space CRLF ' % / $ # +.
std::string TransForShow(std::string_view text);

// Decodes up to the first backtick that starts no code, and keeps the rest as it is.
std::string ReplaceSelfTrans(std::string_view text);

// Every escaped byte comes back as it was, a control character too, so that the checks of what it is for can refuse
// it; a "%" without two hexadecimal digits stays.
std::string URLdecode(std::string_view text, bool plusIsSpace);

// For text between tags.
std::string EscapeHtml(std::string_view text);

// "" when `text` is not Base64.
std::string DecodeBase64(const std::string& text);

}  // namespace fcgiCom
