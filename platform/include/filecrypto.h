// Encrypted files, and Base64. An encrypted file is what this makes:
//     openssl enc -aes-256-cbc -pbkdf2 -in PLAIN -out ENCRYPTED -pass pass:KEY
#pragma once

extern "C" {

// -1 when the file is encrypted, else 0.
int IsDecrypted(const char* path);

// 0, or -1 with nothing left at `output`. `bits` must be 256.
int AesDecryptFile(const char* key, const char* output, const char* input, int bits);
int AesEncryptFile(const char* key, const char* output, const char* input, int bits);

// The decoded bytes and a terminating zero, to be released with free; null when `text` is not Base64. With
// `trimZeros`, zero bytes at the end do not count towards `length`.
char* base64Decode(const char* text, int* length, int trimZeros);
}
