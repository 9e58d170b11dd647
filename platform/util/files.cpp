/*
 * Reads, writes, replaces, merges and removes files and folders, telling failure by the return
 * value. New content is built under a staged name beside its target, synced, renamed into place,
 * and then the parent folder is synced so that the rename itself lasts. Single files go this way
 * through ReplaceWith and whole folders through ReplaceFolder. MergeFolder first builds its result
 * in a Scratch folder with LinkTree and MoveInto, then hands it to ReplaceFolder. Staged names lie
 * beside their target because rename works only within one file system.
 */
#include "platform/include/util/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

#include "platform/include/util/text.h"

namespace util {
namespace {

namespace fs = std::filesystem;

// What a power cut leaves under such a name is swept away at the next boot.
constexpr const char* kStagingSuffix = ".staged-XXXXXX";
constexpr size_t kCopyPiece = 64 << 10;

// "/data/app//" becomes "/data/app", while "/" stays as it is. With a slash left at the end,
// parent_path would name the folder itself, and staged names would land inside it.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

Descriptor OpenForReading(const std::string& path) { return Descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)); }

bool Sync(const std::string& path) {
    // Reading access is enough for fsync, and a folder cannot be opened for writing.
    const Descriptor file = OpenForReading(path);
    return file && fsync(file.Get()) == 0;
}

bool SyncTree(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        // Opening a link would follow it, perhaps to a target outside the tree or to none.
        if (!entry.is_symlink(error) && !Sync(entry.path())) return false;
    }
    return !error && Sync(folder);
}

// Creates or replaces `path` durably and in one step with what `write` writes to the descriptor it is given, making
// its folder if need be. On failure the old file stays.
template <class Write>
bool ReplaceWith(const std::string& path, mode_t mode, const Write& write) {
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) return false;

    std::string staged = path + kStagingSuffix;
    const Descriptor file(mkostemp(staged.data(), O_CLOEXEC));
    if (!file) return false;
    // mkostemp makes the file with mode 0600, and fchmod sets the wanted one regardless of the
    // umask. The content must be on disk before the rename, or a power cut could leave the new
    // name on an incomplete file.
    if (fchmod(file.Get(), mode) == 0 && write(file.Get()) && fsync(file.Get()) == 0 &&
        rename(staged.c_str(), path.c_str()) == 0) {
        return Sync(folder);
    }
    unlink(staged.c_str());
    return false;
}

// The type bits of what is at `path`; 0 when nothing is.
mode_t KindAt(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

std::string Inside(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// Whether every entry of `staged` may take the place of what `live` holds under its name.
bool CanMerge(const std::string& staged, const std::string& live) {
    return std::ranges::all_of(ListFolder(staged), [&](const std::string& name) {
        const mode_t coming = KindAt(Inside(staged, name));
        const mode_t there = KindAt(Inside(live, name));
        if (there == 0) return true;
        // rename puts neither a file over a folder nor a folder over a file, so such a pair
        // refuses the merge before anything has moved.
        if ((coming == S_IFDIR) != (there == S_IFDIR)) return false;
        return coming != S_IFDIR || CanMerge(Inside(staged, name), Inside(live, name));
    });
}

// Gives `copy`, a fresh folder, all that `folder` holds, as further links to the same files.
bool LinkTree(const std::string& folder, const std::string& copy) {
    // Links cost no file data. The live files stay as they are, because MoveInto swaps names in
    // the copy and writes into no file.
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || chmod(copy.c_str(), status.st_mode & 07777) != 0) return false;
    return std::ranges::all_of(ListFolder(folder), [&](const std::string& name) {
        const std::string from = Inside(folder, name);
        const std::string to = Inside(copy, name);
        // Folders cannot be hard-linked, so they are made anew; 0700 lasts until LinkTree gives
        // them the original's mode.
        if (KindAt(from) == S_IFDIR) return mkdir(to.c_str(), 0700) == 0 && LinkTree(from, to);
        return link(from.c_str(), to.c_str()) == 0;
    });
}

bool MoveInto(const std::string& staged, const std::string& live) {
    for (const std::string& name : ListFolder(staged)) {
        const std::string from = Inside(staged, name);
        const std::string to = Inside(live, name);
        const mode_t coming = KindAt(from);
        if (coming == S_IFDIR && KindAt(to) == S_IFDIR) {
            if (!MoveInto(from, to)) return false;
            continue;
        }
        const bool synced = coming == S_IFDIR ? SyncTree(from) : coming != S_IFREG || Sync(from);
        if (!synced || rename(from.c_str(), to.c_str()) != 0) return false;
    }
    return Sync(live);
}

}  // namespace

// The merge is made on a copy of links beside `live`, which then takes its place in one step: a power cut leaves the
// old folder or the merged one, and the boot sweeps the other away under its staged name.
bool MergeFolder(const std::string& staged, const std::string& live) {
    const std::string target = WithoutTrailingSlash(live);
    // Checked first, because MoveInto takes entries out of the staged folder. With a and b live
    // and b and c staged, the result holds the live a and the staged b and c.
    if (KindAt(target) != S_IFDIR || !CanMerge(staged, target)) return false;
    // After the exchange the old folder lies under this path, and the destructor removes it. After
    // a failure it removes the unfinished copy instead.
    const Scratch merged = Scratch::FolderBeside(target);
    return merged && LinkTree(target, merged.Path()) && MoveInto(staged, merged.Path()) &&
           ReplaceFolder(merged.Path(), target);
}

std::string FolderOf(const std::string& path) { return fs::path(WithoutTrailingSlash(path)).parent_path(); }

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::optional<std::string> ReadFile(const std::string& path) {
    const Descriptor file = OpenForReading(path);
    struct stat status {};
    if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;

    // The size is taken once: bytes appended later are not read, and a file that shrinks meanwhile
    // ends the loop early and is cut to what was read.
    std::string content(static_cast<size_t>(status.st_size), '\0');
    size_t length = 0;
    while (length < content.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(file.Get(), content.data() + length, content.size() - length));
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        length += static_cast<size_t>(count);
    }
    content.resize(length);
    return content;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(fd, data.data(), data.size()));
        if (count <= 0) return false;
        data.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

bool WriteFile(const std::string& path, std::string_view data, mode_t mode) {
    // Writes in place and without a sync, unlike ReplaceFile: the old content is gone from here
    // on, even when writing fails. O_NOFOLLOW refuses a path that ends in a link.
    const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!file) return false;
    if (fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), data)) return true;
    unlink(path.c_str());
    return false;
}

bool ReplaceFile(const std::string& path, std::string_view data, mode_t mode) {
    return ReplaceWith(path, mode, [data](int file) { return WriteAll(file, data); });
}

bool CopyFile(const std::string& source, const std::string& target, mode_t mode) {
    const Descriptor input = OpenForReading(source);
    struct stat status {};
    if (!input || fstat(input.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // Piece by piece, so that a file of any size costs no more memory than one piece.
    return ReplaceWith(target, mode, [&](int file) {
        std::array<char, kCopyPiece> piece{};
        for (;;) {
            const ssize_t count = TEMP_FAILURE_RETRY(read(input.Get(), piece.data(), piece.size()));
            // Zero is the end of the source. A negative count is a read error and makes
            // ReplaceWith drop the staged file.
            if (count <= 0) return count == 0;
            if (!WriteAll(file, std::string_view(piece.data(), static_cast<size_t>(count)))) return false;
        }
    });
}

bool ReplaceFolder(const std::string& staged, const std::string& live) {
    const std::string target = WithoutTrailingSlash(live);
    // A plain rename cannot replace a folder that has entries. The exchange swaps both names in
    // one step but needs both to exist, and leaves the old folder under the staged name for the
    // caller to remove.
    const unsigned how = Exists(target) ? RENAME_EXCHANGE : 0;
    return SyncTree(staged) && renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), how) == 0 &&
           Sync(FolderOf(target));
}

bool MakeFolders(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    return !error;
}

bool Remove(const std::string& path) {
    std::error_code error;
    const auto removed = fs::remove_all(path, error);
    // When nothing was there, nothing needs a sync, and the parent folder may not even exist.
    return !error && (removed == 0 || Sync(FolderOf(path)));
}

std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        names.push_back(entry->path().filename());
    }
    std::ranges::sort(names);
    return names;
}

bool IsPlainFileName(std::string_view name) {
    // Without the cast, the bytes of UTF-8 letters would be negative where char is signed, and
    // would count as control characters.
    const auto forbidden = [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, forbidden);
}

bool HasExtension(std::string_view name, std::string_view extension) {
    // The extension includes its dot, and the last dot decides: "Song.MP3" matches ".mp3", but
    // "a.tar.gz" does not match ".tar.gz".
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && EqualsIgnoringCase(name.substr(dot), extension);
}

Scratch::~Scratch() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
}

Scratch Scratch::Folder() { return FolderBeside("/tmp/upload"); }

Scratch Scratch::FolderBeside(const std::string& live) {
    std::string path = WithoutTrailingSlash(live) + kStagingSuffix;
    // mkdtemp writes the final name over the X's in path. On failure the Scratch gets an empty
    // path, which its destructor leaves alone.
    const bool made = MakeFolders(FolderOf(path)) && mkdtemp(path.data()) != nullptr;
    return Scratch(made ? path : "");
}

FileLock::FileLock(const std::string& path) : m_file(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kPrivateFile)) {
    if (m_file && TEMP_FAILURE_RETRY(flock(m_file.Get(), LOCK_EX)) != 0) m_file = Descriptor();
}

void* MapSharedFile(const std::string& path, size_t size, bool create) {
    const Descriptor file(open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), kPrivateFile));
    // Space is claimed now, because a write into a hole on a full disk would be a SIGBUS later.
    if (!file || posix_fallocate(file.Get(), 0, static_cast<off_t>(size)) != 0) return nullptr;
    // The mapping stays valid after the descriptor is closed.
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.Get(), 0);
    return address == MAP_FAILED ? nullptr : address;
}

}  // namespace util
