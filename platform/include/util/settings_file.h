// Settings files, as imports, provisioning and the device's own defaults write them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace util {

struct SettingLine {
    int section;
    int key;
    std::string_view value;  // trimmed, and still escaped: see UnescapeLine
};

// Reads lines of "SECTION KEY Name = value", where the name is only for the reader; "#" starts a comment line. The
// lines in their order, a key that comes again included. Nothing when a line is neither. The values point into `text`.
std::optional<std::vector<SettingLine>> ParseSettingsFile(std::string_view text);

}  // namespace util
