#include "platform/include/filecrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <cstring>

#include "platform/include/util/files.h"

namespace {

constexpr std::string_view kMagic = "Salted__";
constexpr size_t kSaltSize = 8;
constexpr int kKeyBits = 256;
constexpr int kIterations = 10000;  // what `openssl enc -pbkdf2` uses

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Room(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::optional<std::string> Cipher(const char* key, std::string_view salt, std::string_view input, bool encrypt) {
    std::array<unsigned char, kKeyBits / 8 + EVP_MAX_IV_LENGTH> keyAndIv{};
    const util::Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int length = 0;
    int lastLength = 0;
    const bool done =
        context && output.size() < INT_MAX &&
        PKCS5_PBKDF2_HMAC(key, -1, Bytes(salt), kSaltSize, kIterations, EVP_sha256(), keyAndIv.size(),
                          keyAndIv.data()) &&
        EVP_CipherInit(context.get(), EVP_aes_256_cbc(), keyAndIv.data(), &keyAndIv[kKeyBits / 8], encrypt) &&
        EVP_CipherUpdate(context.get(), Room(output), &length, Bytes(input), static_cast<int>(input.size())) &&
        EVP_CipherFinal(context.get(), Room(output) + length, &lastLength);
    if (!done) return std::nullopt;
    output.resize(static_cast<size_t>(length) + static_cast<size_t>(lastLength));
    return output;
}

int Finish(const char* output, const std::optional<std::string>& content) {
    if (content && util::WriteFile(output, *content, util::kPrivateFile)) return 0;
    unlink(output);
    return -1;
}

}  // namespace

int IsDecrypted(const char* path) { return util::ReadFile(path).value_or("").starts_with(kMagic) ? -1 : 0; }

int AesDecryptFile(const char* key, const char* output, const char* input, int bits) {
    const std::string file = util::ReadFile(input).value_or("");
    if (bits != kKeyBits || !file.starts_with(kMagic) || file.size() < kMagic.size() + kSaltSize) {
        return Finish(output, std::nullopt);
    }
    const std::string_view rest = std::string_view(file).substr(kMagic.size());
    return Finish(output, Cipher(key, rest.substr(0, kSaltSize), rest.substr(kSaltSize), /*encrypt=*/false));
}

int AesEncryptFile(const char* key, const char* output, const char* input, int bits) {
    const auto plain = util::ReadFile(input);
    std::string salt(kSaltSize, '\0');
    if (bits != kKeyBits || !plain || RAND_bytes(Room(salt), kSaltSize) != 1) return Finish(output, std::nullopt);
    auto encrypted = Cipher(key, salt, *plain, /*encrypt=*/true);
    if (encrypted) encrypted->insert(0, std::string(kMagic) + salt);
    return Finish(output, encrypted);
}

char* base64Decode(const char* text, int* length, int trimZeros) {
    const std::string_view encoded(text);
    const util::Owned<EVP_ENCODE_CTX, EVP_ENCODE_CTX_free> context(EVP_ENCODE_CTX_new());
    util::Owned<unsigned char, free> decoded(static_cast<unsigned char*>(calloc(encoded.size() + 1, 1)));
    if (!context || !decoded || encoded.size() >= INT_MAX) return nullptr;

    int count = 0;
    int lastCount = 0;
    EVP_DecodeInit(context.get());
    if (EVP_DecodeUpdate(context.get(), decoded.get(), &count, Bytes(encoded), static_cast<int>(encoded.size())) < 0 ||
        EVP_DecodeFinal(context.get(), decoded.get() + count, &lastCount) < 0) {
        return nullptr;
    }
    *length = count + lastCount;
    while (trimZeros != 0 && *length > 0 && decoded.get()[*length - 1] == 0) --*length;
    return reinterpret_cast<char*>(decoded.release());
}
