// A firmware image as the simulated device takes it: a header, the payload, and the SHA-256 of both.
//     "DWFW" | total size, 8 bytes little-endian | version, 32 bytes, zero-padded | payload | SHA-256 of all before
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim {

constexpr size_t kFirmwareHeaderSize = 44;
constexpr size_t kFirmwareDigestSize = 32;
constexpr size_t kFirmwareVersionSize = 32;

// An image of `size` bytes, whose payload is a pattern; nothing when the size or the version does not fit.
std::optional<std::string> MakeFirmware(std::string_view version, size_t size);

// The version of the image that starts at `image`, of which at most `capacity` bytes are there; nothing when it is not
// whole or its digest is wrong.
std::optional<std::string> CheckFirmware(const char* image, size_t capacity);

}  // namespace sim
