#include "platform/include/filecrypto.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>
#include <functional>

#include "platform/include/util/files.h"

namespace {

constexpr std::string_view kMagic = "Salted__";
constexpr size_t kSaltSize = 8;
constexpr int kKeyBits = 256;
constexpr int kIterations = 10000;  // what `openssl enc -pbkdf2` uses
constexpr size_t kPiece = 64 << 10;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Room(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }
std::string_view Text(const auto& bytes, int length) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(length)};
}

// Runs the cipher over the rest of `input` into `output`, a piece at a time, so that a file of any size costs no more
// memory than a piece.
bool Cipher(const char* key, std::string_view salt, int input, int output, bool encrypt) {
    std::array<unsigned char, kKeyBits / 8 + EVP_MAX_IV_LENGTH> keyAndIv{};
    const util::Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    if (!context ||
        !PKCS5_PBKDF2_HMAC(key, -1, Bytes(salt), kSaltSize, kIterations, EVP_sha256(), keyAndIv.size(),
                           keyAndIv.data()) ||
        !EVP_CipherInit(context.get(), EVP_aes_256_cbc(), keyAndIv.data(), &keyAndIv[kKeyBits / 8], encrypt)) {
        return false;
    }
    std::array<unsigned char, kPiece> piece{};
    std::array<unsigned char, kPiece + EVP_MAX_BLOCK_LENGTH> ciphered{};
    int length = 0;
    for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(input, piece.data(), piece.size()))) != 0;) {
        if (count < 0 ||
            !EVP_CipherUpdate(context.get(), ciphered.data(), &length, piece.data(), static_cast<int>(count)) ||
            !util::WriteAll(output, Text(ciphered, length))) {
            return false;
        }
    }
    return EVP_CipherFinal(context.get(), ciphered.data(), &length) && util::WriteAll(output, Text(ciphered, length));
}

// Makes `output` of what `write` writes to it; what could not be made whole is removed. 0, or -1.
int Make(const char* output, const std::function<bool(int)>& write) {
    const util::Descriptor file(
        open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, util::kPrivateFile));
    if (file && fchmod(file.Get(), util::kPrivateFile) == 0 && write(file.Get())) return 0;
    unlink(output);
    return -1;
}

// The file's head as an encrypted file has it: the magic and the salt. "" when it has no such head.
std::string SaltOf(int input) {
    std::string head(kMagic.size() + kSaltSize, '\0');
    const ssize_t count = TEMP_FAILURE_RETRY(read(input, head.data(), head.size()));
    if (count != std::ssize(head) || !head.starts_with(kMagic)) return "";
    return head.substr(kMagic.size());
}

}  // namespace

int IsDecrypted(const char* path) {
    std::string head(kMagic.size(), '\0');
    const util::Descriptor file(open(path, O_RDONLY | O_CLOEXEC));
    const bool encrypted =
        file && TEMP_FAILURE_RETRY(read(file.Get(), head.data(), head.size())) == std::ssize(head) && head == kMagic;
    return encrypted ? -1 : 0;
}

int AesDecryptFile(const char* key, const char* output, const char* input, int bits) {
    const util::Descriptor file(open(input, O_RDONLY | O_CLOEXEC));
    const std::string salt = file ? SaltOf(file.Get()) : "";
    return Make(output, [&](int out) {
        return bits == kKeyBits && !salt.empty() && Cipher(key, salt, file.Get(), out, /*encrypt=*/false);
    });
}

int AesEncryptFile(const char* key, const char* output, const char* input, int bits) {
    const util::Descriptor file(open(input, O_RDONLY | O_CLOEXEC));
    std::string salt(kSaltSize, '\0');
    return Make(output, [&](int out) {
        return bits == kKeyBits && file && RAND_bytes(Room(salt), kSaltSize) == 1 &&
               util::WriteAll(out, std::string(kMagic) + salt) && Cipher(key, salt, file.Get(), out, /*encrypt=*/true);
    });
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
