#include "framework/http/escaping.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/include/filecrypto.h"
#include "platform/include/rl.h"
#include "platform/include/util/handles.h"

namespace fcgiCom {
namespace {

constexpr std::array<std::string_view, 11> kEscaped = {"`", "&", "=", " ", "\r\n", "'", "%", "/", "$", "#", "+"};

}  // namespace

std::string TransForShow(std::string_view text) {
    std::string encoded;
    while (!text.empty()) {
        const auto* row =
            std::ranges::find_if(kEscaped, [&](std::string_view plain) { return text.starts_with(plain); });
        if (row == kEscaped.end()) {
            encoded += text.front();
            text.remove_prefix(1);
        } else {
            encoded += {'`', static_cast<char>('A' + (row - kEscaped.begin()))};
            text.remove_prefix(row->size());
        }
    }
    return encoded;
}

std::string ReplaceSelfTrans(std::string_view text) {
    std::string decoded;
    for (size_t tick = text.find('`'); tick != std::string_view::npos; tick = text.find('`')) {
        if (tick + 1 == text.size()) {
            rl_log_err("%s wrong encoded string", __func__);
            break;
        }
        const auto row = static_cast<size_t>(text[tick + 1] - 'A');
        if (row >= kEscaped.size()) {
            rl_log_info("%s, %d, wrong encoded string", __func__, 771);
            break;
        }
        decoded.append(text.substr(0, tick)).append(kEscaped[row]);
        text.remove_prefix(tick + 2);
    }
    decoded.append(text);
    return decoded;
}

std::string URLdecode(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i] == '+' && plusIsSpace ? ' ' : text[i];
        }
    }
    return decoded;
}

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string DecodeBase64(const std::string& text) {
    int length = 0;
    const util::Owned<char, free> decoded(base64Decode(text.c_str(), &length, 1));
    // All of it, a zero byte too, so that the checks of what is stored see what would be stored.
    return decoded ? std::string(decoded.get(), static_cast<size_t>(length)) : "";
}

}  // namespace fcgiCom
