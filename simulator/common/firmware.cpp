/*
 * Builds test firmware images and checks them. Both functions rely on the same layout, and the
 * digest covers header and payload, so a changed byte in either makes CheckFirmware refuse the
 * image.
 */
#include "simulator/common/firmware.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

// The size follows the 4 bytes of the magic, and the version follows the size's 8, at 12. Its 32
// bytes end at 44, the header size.
constexpr std::string_view kMagic = "DWFW";
constexpr size_t kSizeOffset = 4;
constexpr size_t kVersionOffset = 12;

std::string Digest(const char* data, size_t size) {
    std::string digest(kFirmwareDigestSize, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(data), size, reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

}  // namespace

std::optional<std::string> MakeFirmware(std::string_view version, size_t size) {
    // The version must leave room for a zero, so it has at most 31 bytes.
    if (size < kFirmwareHeaderSize + kFirmwareDigestSize || version.empty() || version.size() >= kFirmwareVersionSize)
        return std::nullopt;
    std::string image(size, '\0');
    image.replace(0, kMagic.size(), kMagic);
    // Lowest byte first: a size of 300 is stored as 0x2C, 0x01 and six zeros.
    for (size_t byte = 0; byte < 8; ++byte) image[kSizeOffset + byte] = static_cast<char>(size >> (8 * byte));
    image.replace(kVersionOffset, version.size(), version);
    const size_t payloadEnd = size - kFirmwareDigestSize;
    for (size_t at = kFirmwareHeaderSize; at < payloadEnd; ++at) image[at] = static_cast<char>(at * 2654435761U >> 24);
    image.replace(payloadEnd, kFirmwareDigestSize, Digest(image.data(), payloadEnd));
    return image;
}

std::optional<std::string> CheckFirmware(const char* image, size_t capacity) {
    if (capacity < kFirmwareHeaderSize + kFirmwareDigestSize || std::string_view(image, kMagic.size()) != kMagic)
        return std::nullopt;
    size_t size = 0;
    for (size_t byte = 0; byte < 8; ++byte) {
        // Without the unsigned cast, a byte from 0x80 up could be sign-extended and set all higher
        // bits.
        size |= static_cast<size_t>(static_cast<unsigned char>(image[kSizeOffset + byte])) << (8 * byte);
    }
    // The lower bound keeps the subtraction below from wrapping around, the upper one keeps the
    // digest from reading past the buffer.
    if (size < kFirmwareHeaderSize + kFirmwareDigestSize || size > capacity) return std::nullopt;
    const size_t payloadEnd = size - kFirmwareDigestSize;
    if (Digest(image, payloadEnd) != std::string_view(image + payloadEnd, kFirmwareDigestSize)) return std::nullopt;
    const char* version = image + kVersionOffset;
    std::string text(version, std::find(version, version + kFirmwareVersionSize, '\0'));
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace sim
