#include "tests/support/samples.h"

#include <sstream>

#include "platform/include/util/files.h"
#include "tests/support/device.h"

Sample Sample::Parse(std::string_view text) {
    Sample sample;
    std::string packedName;
    std::istringstream(TakeLine(text)) >> sample.path >> sample.kind >> sample.name >> packedName;
    sample.data = packedName.empty() ? std::string(text) : MakeArchive({{packedName, std::string(text)}});
    return sample;
}

std::vector<Sample> AllSamples() {
    std::vector<Sample> samples;
    for (const std::string& file : util::ListFolder(kSampleFolder)) {
        if (file == "README.md") continue;
        samples.push_back(Sample::Parse(util::ReadFile(kSampleFolder + file).value_or("")));
        samples.back().file = file;
    }
    return samples;
}

std::string TakeLine(std::string_view& text) {
    std::string line(text.substr(0, text.find('\n')));
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    return line;
}
