// What the access pages share: files that may come encrypted, and the cells of door keys.
#pragma once

#include <optional>
#include <string>

#include "framework/pages/lists.h"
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

// Has the store export a list into a scratch file of that name, and packs it into the download folder. The link, or
// "" on failure.
std::string ExportList(int (*exportTo)(const char* path), const std::string& fileName, const std::string& packName);

// An upload of the page's kind (an ".xml" file, in any case), staged in a folder of its own under `stagedName`, for the
// store to read from there: a file that the store refuses leaves the list as it was. None, and logged, when the kind is
// another or the upload cannot be written.
std::optional<StagedUpload> StagedImport(const std::string& kind, const UploadedFile& file, std::string_view wantedKind,
                                         std::string_view stagedName);

// A name as the key lists show it: with every "'" as "&apos;".
std::string ShownName(std::string_view name);

// The shown parts of a door key that the card and PIN pages share.
struct KeyCells {
    explicit KeyCells(const DOOR_KEY_T& key);

    std::string startHour, startMinute, endHour, endMinute;  // "07", "05"; "-1" for no time
    std::string days;                                        // "1234560", Monday first, of the days allowed
};
