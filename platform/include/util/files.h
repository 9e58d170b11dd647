// Files that are either wholly old or wholly new, whenever the power goes. Nothing here throws.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/include/util/handles.h"

namespace util {

constexpr mode_t kSharedFile = 0664;
constexpr mode_t kPrivateFile = 0600;

bool Exists(const std::string& path);
// "/tmp/a" gives "/tmp", and "/a" gives "/".
std::string FolderOf(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);
bool WriteAll(int fd, std::string_view data);

// Writes a scratch file in place. What could not be written whole is removed.
bool WriteFile(const std::string& path, std::string_view data, mode_t mode = kSharedFile);

// Replaces or creates `path` durably and in one step, making its folder if need be. On failure the old file stays.
bool ReplaceFile(const std::string& path, std::string_view data, mode_t mode = kSharedFile);

// ReplaceFile with the content of `source`.
bool CopyFile(const std::string& source, const std::string& target, mode_t mode = kSharedFile);

// Puts the folder `staged` in the place of `live`, durably and in one step; what is left at `staged` is the caller's to
// remove. Both must lie on one file system: see Scratch::FolderBeside.
bool ReplaceFolder(const std::string& staged, const std::string& live);

// Moves what the folder `staged` holds into the folder `live`, each entry in the place of one of the same name, and
// keeps the others; folders of the same name are merged alike. Durably and in one step, as ReplaceFolder. Nothing is
// moved when an entry would take the place of one of another kind (a file of a folder, or a folder of a file). Both
// must lie on one file system, which must allow hard links.
bool MergeFolder(const std::string& staged, const std::string& live);

bool MakeFolders(const std::string& path);

// Durably removes a file, or a folder with all that is in it. True when nothing is at `path` afterwards.
bool Remove(const std::string& path);

// The names in a folder, sorted; none when it cannot be read.
std::vector<std::string> ListFolder(const std::string& path);

// Whether `name` can only name an entry directly inside a folder, and holds no control character, so that a list of
// names, one a line, keeps it whole.
bool IsPlainFileName(std::string_view name);

// Whether the text from the last "." of `name` is `extension` (".xml"), ignoring case.
bool HasExtension(std::string_view name, std::string_view extension);

// A file or folder that is removed when its owner goes out of scope.
class Scratch {
public:
    explicit Scratch(std::string path) : m_path(std::move(path)) {}
    Scratch(Scratch&& other) noexcept : m_path(std::exchange(other.m_path, "")) {}
    Scratch& operator=(Scratch&&) = delete;
    ~Scratch();

    // A fresh private folder under "/tmp".
    static Scratch Folder();
    // A fresh folder next to `live`, to be filled and then given to ReplaceFolder.
    static Scratch FolderBeside(const std::string& live);

    // False when the folder could not be made.
    explicit operator bool() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view name) const {
        return m_path.empty() ? "" : m_path + '/' + std::string(name);
    }

private:
    std::string m_path;
};

// Excludes every other thread and process that locks the same file, until it goes out of scope or its process dies.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    explicit operator bool() const { return static_cast<bool>(m_file); }

private:
    Descriptor m_file;
};

// Maps `size` bytes of a file, shared with all who map it, for the life of the process. Null on failure.
void* MapSharedFile(const std::string& path, size_t size, bool create);

}  // namespace util
