#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// 32 lowercase hexadecimal digits, but "" for an empty text.
std::string MD5Encrypt(std::string_view text);

std::optional<std::string> FCGI_GetFileMD5(const std::string& path);

using Sha256Digest = std::array<unsigned char, 32>;
Sha256Digest Sha256(std::string_view bytes);

// Takes a time that depends on the lengths alone.
bool SecretsAreEqual(std::string_view a, std::string_view b);

// From the system's secure random source. Throws when that fails, since nothing may stand in for it.
std::string RandomText(size_t length, std::string_view alphabet);
