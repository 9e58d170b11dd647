// The FTP and e-mail targets that the action events and motion detection pages share, and a way to join item tables.
#pragma once

#include <array>
#include <span>
#include <utility>

#include "framework/pages/page_item.h"

namespace door {

inline constexpr PageItem kFtpTarget[] = {
    {"FtpServer", {Section::Door, 90}, Kind::Host},
    {"FtpPort", {Section::Door, 91}, Kind::Port},
    {"FtpUser", {Section::Door, 92}},
    {"FtpPath", {Section::Door, 94}},
};

inline constexpr PageItem kEmailTarget[] = {
    {"EmailSubject", {Section::Door, 99}},           {"EmailRecvMail", {Section::Door, 100}},
    {"EmailRecvName", {Section::Door, 101}},         {"EmailSendMail", {Section::Door, 102}},
    {"EmailSendName", {Section::Door, 97}},          {"EmailContent", {Section::Door, 104}, Kind::Lines},
    {"STMPServer", {Section::Door, 95}, Kind::Host},  // the SMTP server
};

inline constexpr PageItem kSipTarget[] = {
    {"SipNum", {Section::Door, 118}},
    {"SipName", {Section::Door, 119}},
};

// The two passwords: the action events page takes them in Base64, the motion detection page as they are.
constexpr PageItem FtpPassword(unsigned flags) { return {"FtpPwd", {Section::Door, 93}, Item::Secret | flags}; }
constexpr PageItem EmailPassword(unsigned flags) { return {"EmailSendPwd", {Section::Door, 98}, Item::Secret | flags}; }

// One table made of several, in their order.
template <size_t... Sizes>
constexpr auto JoinItems(const PageItem (&... parts)[Sizes]) {
    const std::array<std::span<const PageItem>, sizeof...(Sizes)> spans{std::span<const PageItem>(parts)...};
    const auto at = [&spans](size_t index) {
        for (const auto part : spans) {
            if (index < part.size()) return part[index];
            index -= part.size();
        }
        return spans[0][0];  // not reached: the index is below the total
    };
    return [&at]<size_t... Index>(std::index_sequence<Index...>) {
        return std::array<PageItem, sizeof...(Index)>{at(Index)...};
    }
    (std::make_index_sequence<(Sizes + ...)>{});
}

}  // namespace door
