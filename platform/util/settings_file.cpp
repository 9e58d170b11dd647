/*
 * Turns settings text into lines of section, key and value: "5 3 = a=b" gives section 5, key 3 and
 * the value "a=b".
 */
#include "platform/include/util/settings_file.h"

#include "platform/include/util/text.h"

namespace util {

std::optional<std::vector<SettingLine>> ParseSettingsFile(std::string_view text) {
    std::vector<SettingLine> lines;
    for (const std::string_view rawLine : Split(text, '\n')) {
        const std::string_view line = Trim(rawLine);
        if (line.empty() || line.starts_with('#')) continue;

        const size_t equals = line.find('=');
        std::vector<std::string_view> words = Split(line.substr(0, equals), ' ');
        std::erase(words, "");
        // One malformed line refuses the whole text. Words after the second are ignored, so "5 3
        // volume = 7" reads like "5 3 = 7".
        if (equals == std::string_view::npos || words.size() < 2) return std::nullopt;
        const auto section = ParseInt(words[0]);
        const auto key = ParseInt(words[1]);
        if (!section || !key) return std::nullopt;
        lines.push_back({*section, *key, Trim(line.substr(equals + 1))});
    }
    return lines;
}

}  // namespace util
