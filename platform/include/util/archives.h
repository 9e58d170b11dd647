#pragma once

#include <string>

#include "platform/include/util/files.h"

namespace util {

// Unpacks a tar, tgz or zip archive from outside into `folder`, which should be fresh (see Scratch). Only plain files
// and folders are taken, none outside `folder`, and at most 128 MiB in 10,000 entries. Anything else fails the whole,
// and what was unpacked until then is the caller's to remove. The files get `mode`, whatever the archive says.
bool UnpackArchive(const std::string& archive, const std::string& folder, mode_t mode = kSharedFile);

// Packs a file, or a folder with the plain files below it, under its own name as the tgz archive `target`. On failure
// nothing is left at `target`.
bool PackArchive(const std::string& source, const std::string& target);

}  // namespace util
