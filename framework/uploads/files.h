// Files that pages take from the browser and give to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/http/page_values.h"
#include "platform/include/util/files.h"

// Writes an upload to a scratch path, readable for its owner alone. 0, or -1.
int SaveUpFileToTmp(const std::string& path, std::string_view data);

// An upload on disk, for a store call or a check that wants a path. It is removed on every road out of the scope.
class StagedUpload {
public:
    // At one of the page's fixed paths.
    StagedUpload(const std::string& path, std::string_view data);
    // In a fresh folder of its own, under a name that may come from the request.
    static StagedUpload Named(std::string_view name, std::string_view data);

    // False when it could not be written.
    explicit operator bool() const { return m_written; }
    const std::string& Path() const { return m_path; }

private:
    StagedUpload(util::Scratch owned, std::string path, std::string_view data);

    util::Scratch m_owned;
    std::string m_path;
    bool m_written;
};

// Unpacks an uploaded archive into `folder`, which should be fresh: see util::UnpackArchive for what it refuses.
bool UnpackUpload(std::string_view data, const util::Scratch& folder);

// Replaces a live file in one step. On failure the old file stays.
bool ReplaceLiveFile(const std::string& path, std::string_view data);

// The same with a file of the store's, which is readable for its owner alone as the store's own files are, and only
// with one that the store could read as the list that `path` holds: `check`, one of the store's checks of a list file,
// answers 0 for the upload, staged.
bool ReplaceLiveList(const std::string& path, std::string_view data, int (*check)(const char* path));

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
