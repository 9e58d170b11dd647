#include "pages/access/access_files.h"

#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/filecrypto.h"
#include "platform/include/util/files.h"

namespace {

constexpr Address kAesKey{Section::Door, 255};
constexpr int kAesBits = 256;
constexpr int kDays = 7;

// "07:05" into "07" and "05"; both "-1" when there is no time.
void SplitTime(std::string_view time, std::string& hour, std::string& minute) {
    const size_t colon = time.find(':');
    if (time.empty() || colon == std::string_view::npos) {
        hour = minute = "-1";
        return;
    }
    hour = util::Format("%02d", util::ToInt(time.substr(0, colon)));
    minute = util::Format("%02d", util::ToInt(time.substr(colon + 1)));
}

}  // namespace

int DecryptedCopy(const std::string& input, const std::string& output) {
    if (IsDecrypted(input.c_str()) != -1) return util::CopyFile(input, output, util::kPrivateFile) ? 0 : -1;

    rl_log_err("%s:%d, %s needs to be decrypted", __FILE__, __LINE__, input.c_str());
    const std::string key = ReadSetting(kAesKey);
    if (key.empty()) return kNoAesKey;
    const int result = AesDecryptFile(key.c_str(), output.c_str(), input.c_str(), kAesBits);
    util::Remove(input);
    return result;
}

std::string ExportList(int (*exportTo)(const char* path), const std::string& fileName, const std::string& packName) {
    const util::Scratch work = util::Scratch::Folder();
    const std::string file = work / fileName;
    return work && exportTo(file.c_str()) == 0 ? ExportPacked(file, packName) : NoExport(packName);
}

std::optional<StagedUpload> StagedImport(const std::string& kind, const UploadedFile& file, std::string_view wantedKind,
                                         std::string_view stagedName) {
    if (kind != wantedKind || !util::HasExtension(file.name, ".xml")) {
        rl_log_err("%s Upload Command invalid", "SaveUploadFile");
        return std::nullopt;
    }
    auto upload = StagedUpload::Named(stagedName, file);
    if (upload) return upload;
    rl_log_err("%s SaveUpToTmp Failed", "SaveUploadFile");
    return std::nullopt;
}

std::string ShownName(std::string_view name) {
    std::string shown;
    for (const char c : name) shown += c == '\'' ? std::string("&apos;") : std::string(1, c);
    return shown;
}

KeyCells::KeyCells(const DOOR_KEY_T& key) {
    SplitTime(util::TextOf(key.startTime), startHour, startMinute);
    SplitTime(util::TextOf(key.endTime), endHour, endMinute);
    for (int day = 0; day < kDays; ++day) {
        if (key.days[day] != 0) days += static_cast<char>('0' + (day + 1) % kDays);
    }
}
