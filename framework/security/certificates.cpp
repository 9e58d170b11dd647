#include "framework/security/certificates.h"

#include <openssl/pem.h>

#include <filesystem>

#include "platform/include/rl.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLinksPerHash = 16;

bool LinkByHash(const std::string& folder, const std::string& name) {
    const unsigned long hash = GetCertSubjectHash(fs::path(folder) / name);
    rl_log_debug("hash_value = %lx", hash);
    for (int n = 0; hash != 0 && n < kLinksPerHash; ++n) {
        const std::string link = util::Format("%s/%08lx.%x", folder.c_str(), hash, n);
        rl_log_debug("link_path = %s", link.c_str());
        // Relative, so that the folder still works when it is copied.
        if (!util::Exists(link)) return symlink(name.c_str(), link.c_str()) == 0;
    }
    return true;
}

}  // namespace

unsigned long GetCertSubjectHash(const std::string& path) {
    const util::Owned<BIO, BIO_free> file(BIO_new_file(path.c_str(), "r"));
    if (!file) return 0;
    char noPassphrase[] = "";  // without one, OpenSSL would ask at the terminal
    const util::Owned<X509, X509_free> certificate(PEM_read_bio_X509(file.get(), nullptr, nullptr, noPassphrase));
    return certificate ? X509_subject_name_hash(certificate.get()) : 0;
}

int fcgiCom::rehash_directory(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        if (!folder.empty()) rl_log_err("cannot open directory: %s\n", folder.c_str());
        return -1;
    }
    // Every link below it goes, those of its subfolders too.
    std::vector<fs::path> links;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_symlink(error)) links.push_back(entry->path());
    }
    bool done = !error;
    for (const fs::path& link : links) done = util::Remove(link) && done;
    for (const std::string& name : util::ListFolder(folder)) {
        if (fs::is_regular_file(fs::path(folder) / name, error)) done = LinkByHash(folder, name) && done;
    }
    return done ? 0 : -1;
}
