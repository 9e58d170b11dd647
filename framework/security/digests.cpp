#include "framework/security/digests.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <random>
#include <stdexcept>

#include "platform/include/rl.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"

namespace {

std::string Md5(std::string_view bytes) {
    std::array<unsigned char, 16> digest{};
    // An empty result would be taken for the digest of an empty password.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    return util::Hex(digest);
}

}  // namespace

std::string MD5Encrypt(std::string_view text) { return text.empty() ? "" : Md5(text); }

std::optional<std::string> FCGI_GetFileMD5(const std::string& path) {
    if (const auto content = util::ReadFile(path)) return Md5(*content);
    rl_log_err("GetFileMD5 failed, open file <%s> failed.\n", path.c_str());
    return std::nullopt;
}

Sha256Digest Sha256(std::string_view bytes) {
    Sha256Digest digest{};
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    return digest;
}

bool SecretsAreEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomText(size_t length, std::string_view alphabet) {
    std::random_device source("/dev/urandom");
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text(length, '\0');
    for (char& c : text) c = alphabet[pick(source)];
    return text;
}
