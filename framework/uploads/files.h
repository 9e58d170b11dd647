// Files that pages take from the browser and give to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/http/page_values.h"
#include "platform/include/util/files.h"

// A file as the upload road wrote it to disk while it arrived: readable for its owner alone, in a folder of its own
// under "/tmp", and removed once the page has had it. The name is the browser's, unchecked.
struct UploadedFile {
    std::string name;
    std::string path;
    size_t size = 0;
};

// The largest list file of `records` records that a page takes, as LargestUpload: each record as the store's export
// writes it, with every field full and many of its bytes escaped, takes less.
constexpr size_t LargestListFile(size_t records) { return records * 2048; }
// What a page takes of a kind whose files it only moves, copies or unpacks, which costs no memory whatever their size.
constexpr size_t kAnySize = SIZE_MAX;

// What a page answers for an upload that it could not store: result::kNoRoom when "/tmp", where uploads are staged,
// or `folder`, where this one was to go, has less room left than the file and one block; else `refusal`.
int RefusalOf(const UploadedFile& file, int refusal, const std::string& folder = "/config");

// Puts an upload at a scratch path, readable for its owner alone, where it stays. 0, or -1.
int SaveUpFileToTmp(const std::string& path, const UploadedFile& file);

// An upload on disk under a name of the page's, for a store call or a check that wants one. It is removed on every road
// out of the scope. Like SaveUpFileToTmp, it takes no room of its own when it lies on the upload's file system.
class StagedUpload {
public:
    // At one of the page's fixed paths.
    StagedUpload(const std::string& path, const UploadedFile& file);
    // In a fresh folder of its own, under a name that may come from the request.
    static StagedUpload Named(std::string_view name, const UploadedFile& file);

    // False when it could not be put there.
    explicit operator bool() const { return m_placed; }
    const std::string& Path() const { return m_path; }

private:
    StagedUpload(util::Scratch owned, std::string path, const UploadedFile& file);

    util::Scratch m_owned;
    std::string m_path;
    bool m_placed;
};

// Unpacks an uploaded archive into `folder`, which should be fresh: see util::UnpackArchive for what it refuses.
bool UnpackUpload(const UploadedFile& file, const util::Scratch& folder);

// Replaces a live file in one step with an upload. On failure the old file stays.
bool ReplaceLiveFile(const std::string& path, const UploadedFile& file);

// The same with a file of the store's, which is readable for its owner alone as the store's own files are, and only
// with one that the store could read as the list that `path` holds: `check`, one of the store's checks of a list file,
// answers 0 for the upload. A refusal is `refusal`, or result::kNoRoom when it could not be written for lack of room.
int ReplaceLiveList(const std::string& path, const UploadedFile& file, int (*check)(const char* path), int refusal);

constexpr const char* kDownloadFolder = "/tmp/download/";

// Where the browser finds a file of the download folder.
inline std::string DownloadLink(const std::string& name) { return "/download/" + name; }

// Packs a file or a folder into the download folder. Its link, or "" on failure, when no earlier export is left either.
std::string ExportPacked(const std::string& source, const std::string& name);
// The same with a plain copy of a file.
std::string ExportCopy(const std::string& source, const std::string& name);
// For an export that failed before it came to that: "", and what an earlier one left under `name` is removed, so
// that it cannot pass for this one.
std::string NoExport(const std::string& name);

// Why an encrypted backup could not be made: the common AES key is not set.
constexpr int kNoBackupKey = -3;

// Has the store export the whole configuration, encrypted with the common AES key or plain, and puts its link as
// "ExportConfig_Div" ("" on failure) and the outcome as "ExportConfigResult_Div": 0, kNoBackupKey, or -1 for any
// other failure. The exported file's name, or "".
std::string PutConfigExport(PageValueMap& values, bool encrypted);

namespace fcgiCom {

// What ExportPacked and ExportCopy do, for a page that wants the code: 0, or the failure's.
int createLinkFile4Down(const std::string& source, const std::string& name);
int createNoCompressFile(const std::string& source, const std::string& name);

}  // namespace fcgiCom
