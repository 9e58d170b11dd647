#pragma once

#include <string>

// The subject-name hash of the file's first PEM certificate; 0 when it has none.
unsigned long GetCertSubjectHash(const std::string& path);

namespace fcgiCom {

// Rebuilds the links by which OpenSSL finds the certificates of a folder. 0, or -1.
int rehash_directory(const std::string& folder);

}  // namespace fcgiCom
