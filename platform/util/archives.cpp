#include "platform/include/util/archives.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <ctime>
#include <filesystem>

#include "platform/include/util/files.h"

namespace util {
namespace {

namespace fs = std::filesystem;

constexpr la_int64_t kMaxUnpackedBytes = 128 << 20;
constexpr int kMaxEntries = 10000;
constexpr size_t kMaxDepth = 32;
constexpr size_t kBlockSize = 16384;

// libarchive converts entry names to the thread's locale, and in "C" it has no letters beyond ASCII.
class Utf8Locale {
public:
    Utf8Locale() : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)), m_before(uselocale(m_utf8.get())) {}
    ~Utf8Locale() { uselocale(m_before); }

private:
    Owned<std::remove_pointer_t<locale_t>, freelocale> m_utf8;
    locale_t m_before;
};

bool StaysInside(const fs::path& name) {
    size_t depth = 0;
    for (const fs::path& step : name) {
        if (step == ".." || ++depth > kMaxDepth) return false;
    }
    return !name.empty() && name.is_relative();
}

// Counts what really comes out, since the sizes that an archive declares may lie.
bool UnpackFile(archive* reader, const fs::path& path, mode_t mode, la_int64_t declared, la_int64_t& bytesLeft) {
    if (!MakeFolders(path.parent_path())) return false;
    const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!file) return false;

    std::array<char, kBlockSize> block{};
    while (const la_ssize_t count = archive_read_data(reader, block.data(), block.size())) {
        bytesLeft -= count;
        if (count < 0 || bytesLeft < 0) return false;
        if (!WriteAll(file.Get(), {block.data(), static_cast<size_t>(count)})) return false;
    }
    // A hole at the end of a sparse file does not come out.
    const la_int64_t hole = std::max<la_int64_t>(declared - lseek(file.Get(), 0, SEEK_CUR), 0);
    bytesLeft -= hole;
    return hole == 0 || ftruncate(file.Get(), declared) == 0;
}

bool PackEntry(archive* writer, const fs::path& path, const fs::path& base) {
    std::error_code error;
    const bool isFolder = fs::is_directory(path, error);
    const auto content = isFolder ? std::string() : ReadFile(path);
    if (!content) return false;

    const Owned<archive_entry, archive_entry_free> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), path.lexically_relative(base).c_str());
    archive_entry_set_filetype(entry.get(), isFolder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), isFolder ? 0755 : 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(content->size()));
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
    return archive_write_header(writer, entry.get()) >= ARCHIVE_WARN &&
           archive_write_data(writer, content->data(), content->size()) == static_cast<la_ssize_t>(content->size());
}

bool Pack(const fs::path& source, const std::string& target) {
    const Owned<archive, archive_write_free> writer(archive_write_new());
    archive_write_add_filter_gzip(writer.get());
    archive_write_set_format_pax_restricted(writer.get());
    if (archive_write_open_filename(writer.get(), target.c_str()) != ARCHIVE_OK) return false;

    const fs::path base = source.parent_path();
    if (!PackEntry(writer.get(), source, base)) return false;
    std::error_code notAFolder;
    for (const auto& entry : fs::recursive_directory_iterator(source, notAFolder)) {
        if (!entry.is_symlink() && !PackEntry(writer.get(), entry.path(), base)) return false;
    }
    return archive_write_close(writer.get()) == ARCHIVE_OK;
}

}  // namespace

bool UnpackArchive(const std::string& archive, const std::string& folder, mode_t mode) {
    const Utf8Locale locale;
    const Owned<struct archive, archive_read_free> reader(archive_read_new());
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_zip(reader.get());
    if (folder.empty() || !MakeFolders(folder)) return false;
    if (archive_read_open_filename(reader.get(), archive.c_str(), kBlockSize) != ARCHIVE_OK) return false;

    la_int64_t bytesLeft = kMaxUnpackedBytes;
    for (int entries = 0;; ++entries) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK || entries == kMaxEntries) return false;

        const char* name = archive_entry_pathname(entry);
        if (name == nullptr || !StaysInside(name) || archive_entry_hardlink(entry) != nullptr) return false;
        const la_int64_t declared = archive_entry_size(entry);
        if (declared > bytesLeft) return false;

        const fs::path path = fs::path(folder) / name;
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            bytesLeft -= std::max<la_int64_t>(declared, 0);
            if (!MakeFolders(path)) return false;
        } else if (type != AE_IFREG || !UnpackFile(reader.get(), path, mode, declared, bytesLeft)) {
            return false;
        }
    }
}

bool PackArchive(const std::string& source, const std::string& target) {
    const Utf8Locale locale;
    const fs::path path(source);
    if (Pack(path.has_filename() ? path : path.parent_path(), target)) return true;
    unlink(target.c_str());
    return false;
}

}  // namespace util
