// What the access pages share: files that may come encrypted, and the cells of door keys.
#pragma once

#include <optional>
#include <string>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/records/access.h"

// As many schedules as the store keeps.
constexpr size_t kMostSchedules = 1000;

// Why an encrypted file could not be read.
constexpr int kNoAesKey = -3;

// Leaves the plain text of `input` at `output`: decrypted with the AES key of the users and cards pages when it is
// encrypted, else copied. 0; kNoAesKey when it is encrypted and no key is set; else the decryption's failure. The
// encrypted file is removed either way.
int DecryptedCopy(const std::string& input, const std::string& output);

// What a page's import of its list file gives, in the page's own codes.
struct ImportResults {
    int imported, failed, full, noKey;
};

// A list that its page merges an uploaded file into, and exports for download.
struct ListFile {
    const char* kind;      // of the upload, whose file ends in ".xml" in any case
    const char* fileName;  // of the file, also in the exported archive
    // The store's merge of a file: below 0, or `listFull`, when it refuses the file, and then the list is as it was.
    int (*import)(const char* path);
    int listFull;        // the store's refusal of a file that would take the list past its end
    size_t mostRecords;  // that the list holds, which bounds the file that the page takes
    int (*exportTo)(const char* path);
    const char* packName;   // of the exported archive
    const char* exportDiv;  // the fragment that exports, and its key
    const char* exportKey;
    const char* resultKey;  // under which the page shows an import's result, once
    ImportResults results;
    bool mayBeEncrypted = false;                 // with the AES key of the users and cards pages
    std::optional<Message> told = std::nullopt;  // what the phone hears of an import
};

// Merges an upload into the list, when it is of the list's kind. The result is one of `list.results`.
int ImportListFile(const ListFile& list, const UploadedFile& file, const std::string& kind);

// Has the store export a list into a scratch file of its name, and packs it into the download folder. The link, or ""
// on failure.
std::string ExportList(const ListFile& list);

// The model of a page whose list comes from a file and goes to one.
class CListFileModel : public CModelBase {
public:
    CListFileModel(int pageNumber, const ListFile& list, std::span<const PageItem> items = {})
        : CModelBase(pageNumber, items), m_list(list) {}

    // The result of the browser's last import, once.
    int GetCfgData(PageValueMap& values) override;
    // The export.
    int GetDivCfgData(PageValueMap& values, const std::string& divName) override;
    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override;
    size_t LargestUpload(const std::string& kind) const override;

private:
    const ListFile& m_list;
    PageResult m_importResult;
};

// Ends the held list changes of a post, then saves and broadcasts its settings. The phone hears `told` when the post
// changed the list and the list was written: after the settings are saved, and also when they could not be, since
// what is in force is the list as written.
int SaveListChanges(ChangedSections& changed, bool listChanged, Message told);

// A name as the key lists show it: with every "'" as "&apos;".
std::string ShownName(std::string_view name);

// The shown parts of a door key that the card and PIN pages share.
struct KeyCells {
    explicit KeyCells(const DOOR_KEY_T& key);

    std::string startHour, startMinute, endHour, endMinute;  // "07", "05"; "-1" for no time
    std::string days;                                        // "1234560", Monday first, of the days allowed
};
