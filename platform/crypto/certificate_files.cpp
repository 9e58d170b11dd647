#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

#include "platform/include/rfo.h"
#include "platform/include/util/files.h"
#include "platform/include/util/handles.h"

namespace {

using Certificate = util::Owned<X509, X509_free>;
using Bio = util::Owned<BIO, BIO_free>;

// Certificates never have a passphrase; without this OpenSSL would ask for one at the terminal.
int NoPassphrase(char* /*buffer*/, int /*size*/, int /*writing*/, void* /*user*/) { return 0; }

std::vector<Certificate> ReadCertificates(const std::string& content) {
    std::vector<Certificate> certificates;
    const Bio pem(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
    while (Certificate certificate{PEM_read_bio_X509(pem.get(), nullptr, NoPassphrase, nullptr)}) {
        certificates.push_back(std::move(certificate));
    }
    if (certificates.empty()) {
        auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
        Certificate der(d2i_X509(nullptr, &bytes, static_cast<long>(content.size())));
        if (der && bytes == reinterpret_cast<const unsigned char*>(content.data()) + content.size()) {
            certificates.push_back(std::move(der));
        }
    }
    ERR_clear_error();
    return certificates;
}

}  // namespace

int rfo_convert_to_pem(const char* source, const char* target) {
    const auto content = util::ReadFile(source);
    if (!content) return -1;
    const std::vector<Certificate> certificates = ReadCertificates(*content);
    if (certificates.empty()) return -1;

    const Bio pem(BIO_new(BIO_s_mem()));
    for (const Certificate& certificate : certificates) {
        if (PEM_write_bio_X509(pem.get(), certificate.get()) != 1) return -1;
    }
    char* text = nullptr;
    const long length = BIO_get_mem_data(pem.get(), &text);
    return util::ReplaceFile(target, {text, static_cast<size_t>(length)}) ? 0 : -1;
}
