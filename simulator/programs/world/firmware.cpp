// Firmware images, as a vendor's server would offer them.
#include "simulator/common/firmware.h"

#include <cstdio>

#include "platform/include/util/text.h"
#include "simulator/common/commands.h"

namespace {

// A missing, unreadable or non-positive size counts as wrong usage, as does a request that
// MakeFirmware turns down. The raw image goes to standard output, and a short write gives 1.
const sim::Command kFirmware("firmware", [](const sim::Words& words) {
    const auto size = words.size() == 2 ? util::ParseInt(words[1]) : std::nullopt;
    const auto image = size && *size > 0 ? sim::MakeFirmware(words[0], static_cast<size_t>(*size)) : std::nullopt;
    if (!image) return sim::kWrongUsage;
    return std::fwrite(image->data(), 1, image->size(), stdout) == image->size() ? 0 : 1;
});

}  // namespace
