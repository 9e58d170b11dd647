/*
 * Lets ctl read, write and list the device's settings, each addressed by a section number and a
 * key number. Reading and writing go through the live store, while the listing can show the saved
 * settings instead. Arguments that do not parse yield sim::kWrongUsage.
 */
#include <cstdio>

#include "platform/include/util/text.h"
#include "platform/store/saved_settings.h"
#include "simulator/common/commands.h"

namespace {

std::optional<Address> ParseAddress(const std::string& section, const std::string& key) {
    const auto sectionNumber = util::ParseInt(section);
    const auto keyNumber = util::ParseInt(key);
    if (!sectionNumber || !keyNumber) return std::nullopt;
    return Address{static_cast<Section>(*sectionNumber), *keyNumber};
}

const sim::Command kGet("get", [](const sim::Words& words) {
    const auto address = words.size() == 2 ? ParseAddress(words[0], words[1]) : std::nullopt;
    if (!address) return sim::kWrongUsage;
    std::puts(ReadSetting(*address).c_str());
    // The value is printed either way, and the exit code tells whether the live store was up.
    return store::live::IsUp() ? 0 : 1;
});

const sim::Command kSet("set", [](const sim::Words& words) {
    // Takes one or more triples of section, key and value. They are written in turn, so those
    // before a bad or refused one stay written.
    if (words.empty() || words.size() % 3 != 0) return sim::kWrongUsage;
    for (size_t i = 0; i < words.size(); i += 3) {
        const auto address = ParseAddress(words[i], words[i + 1]);
        if (!address) return sim::kWrongUsage;
        if (const int result = WriteSetting(*address, words[i + 2]); result != 0) {
            std::fprintf(stderr, "ctl: the store refused %s %s with %d\n", words[i].c_str(), words[i + 1].c_str(),
                         result);
            return 1;
        }
    }
    return 0;
});

const sim::Command kDump("dump", [](const sim::Words& words) {
    const bool saved = words == sim::Words{"--saved"};
    if (!saved && !words.empty()) return sim::kWrongUsage;
    for (const auto& [address, value] : saved ? store::Saved() : store::live::All()) {
        std::string line;
        // Line breaks in a value are escaped so that each setting keeps to one line of output.
        for (const char c : value) line += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
        std::printf("%d\t%d\t%s\n", static_cast<int>(address.section), address.key, line.c_str());
    }
    return 0;
});

}  // namespace
