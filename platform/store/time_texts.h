// The dates, times and weekdays of access files. Their fixed widths let them be compared as text.
#pragma once

#include <algorithm>
#include <chrono>
#include <string_view>

#include "platform/include/util/text.h"

namespace store {

// In `shape`, a "9" stands for any digit.
inline bool HasShape(std::string_view text, std::string_view shape) {
    return std::ranges::equal(text, shape, [](char c, char s) { return s == '9' ? c >= '0' && c <= '9' : c == s; });
}

inline bool IsDate(std::string_view text) {
    return HasShape(text, "9999-99-99") &&
           (std::chrono::year(util::ToInt(text)) / util::ToInt(text.substr(5)) / util::ToInt(text.substr(8))).ok();
}

inline bool IsTimeOfDay(std::string_view text) { return HasShape(text, "99:99") && text < "24" && text[3] < '6'; }

inline bool IsWeekdays(std::string_view text) { return text.find_first_not_of("0123456") == std::string_view::npos; }

}  // namespace store
