#include <string_view>

#include "platform/include/rl_tone.h"
#include "platform/include/util/text.h"

namespace {

constexpr int kMaxParts = 8;
constexpr int kMaxFrequency = 4000;
constexpr int kMaxMilliseconds = 30000;

bool IsNumberUpTo(std::string_view text, int low, int high) {
    const auto number =
        text.find_first_not_of("0123456789") == std::string_view::npos && !text.empty() && text.size() <= 5
            ? util::ParseInt(text)
            : std::nullopt;
    return number && *number >= low && *number <= high;
}

bool IsPart(std::string_view part) {
    if (part.starts_with('!')) part.remove_prefix(1);
    const size_t slash = part.find('/');
    if (slash == std::string_view::npos || !IsNumberUpTo(part.substr(slash + 1), 1, kMaxMilliseconds)) return false;
    const auto frequencies = util::Split(part.substr(0, slash), '+');
    if (frequencies.size() > 2) return false;
    for (const std::string_view frequency : frequencies) {
        if (!IsNumberUpTo(frequency, 0, kMaxFrequency)) return false;
    }
    return true;
}

}  // namespace

int rl_check_tone_string(const char* tone) {
    if (tone == nullptr) return -1;
    const auto parts = util::Split(tone, ',');
    if (parts.size() > kMaxParts) return -1;
    for (const std::string_view part : parts) {
        if (!IsPart(part)) return -1;
    }
    return 0;
}
