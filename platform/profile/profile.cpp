#include "platform/include/profile.h"

#include "platform/include/util/files.h"
#include "platform/include/util/text.h"

namespace {

// Where a key's line is in a file's text, or where it belongs.
struct Place {
    size_t start;
    size_t length = 0;  // with its line end; 0 when the key is missing
    bool hasSection = false;
    std::string_view value;
};

Place Locate(std::string_view text, std::string_view section, std::string_view key) {
    Place place{text.size(), 0, false, ""};
    bool inSection = false;
    for (const std::string_view line : util::Split(text, '\n')) {
        const auto start = static_cast<size_t>(line.data() - text.data());
        const std::string_view content = util::Trim(line);
        const size_t equals = content.find('=');
        if (content.starts_with('[') && content.ends_with(']')) {
            inSection = content.substr(1, content.size() - 2) == section;
            if (inSection) place = {start + line.size() + 1, 0, true, ""};
        } else if (inSection && equals != std::string_view::npos && util::Trim(content.substr(0, equals)) == key) {
            return {start, line.size() + 1, true, util::Trim(content.substr(equals + 1))};
        }
    }
    return place;
}

}  // namespace

int read_profile_string(const char* section, const char* key, char* buffer, int size, const char* fallback,
                        const char* file) {
    if (size <= 0) return 0;
    const std::string text = util::ReadFile(file).value_or("");
    const Place place = Locate(text, section, key);
    util::CopyText({buffer, static_cast<size_t>(size)}, place.length > 0 ? place.value : fallback);
    return place.length > 0 ? 1 : 0;
}

int write_profile_string(const char* section, const char* key, const char* value, const char* file) {
    if (std::strpbrk(value, "\r\n") != nullptr) return 0;
    std::string text = util::ReadFile(file).value_or("");
    if (!text.empty() && !text.ends_with('\n')) text += '\n';

    const Place place = Locate(text, section, key);
    const std::string heading = place.hasSection ? "" : util::Format("[%s]\n", section);
    text.replace(place.start, place.length, heading + util::Format("%s=%s\n", key, value));
    return util::ReplaceFile(file, text) ? 1 : 0;
}
