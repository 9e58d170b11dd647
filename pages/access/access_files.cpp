#include "pages/access/access_files.h"

#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/cfg.h"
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

namespace {

// An upload of the list's kind, staged in a folder of its own, for the store to read from there. None, and logged,
// when the kind is another or the upload cannot be written.
std::optional<StagedUpload> Staged(const ListFile& list, const UploadedFile& file, const std::string& kind) {
    if (kind != list.kind || !util::HasExtension(file.name, ".xml")) {
        rl_log_err("%s Upload Command invalid", "SaveUploadFile");
        return std::nullopt;
    }
    auto upload = StagedUpload::Named(list.fileName, file);
    if (upload) return upload;
    rl_log_err("%s SaveUpToTmp Failed", "SaveUploadFile");
    return std::nullopt;
}

}  // namespace

int ImportListFile(const ListFile& list, const UploadedFile& file, const std::string& kind) {
    const ImportResults& results = list.results;
    const auto upload = Staged(list, file, kind);
    const util::Scratch work = util::Scratch::Folder();
    if (!upload || !work) return RefusalOf(file, results.failed, "/tmp");
    std::string path = upload->Path();
    if (list.mayBeEncrypted) {
        const std::string plain = work / list.fileName;
        if (const int decrypted = DecryptedCopy(path, plain); decrypted != 0) {
            rl_log_err("%s, the %s file cannot be decrypted", "SaveUploadFile", list.kind);
            return decrypted == kNoAesKey ? results.noKey : RefusalOf(file, results.failed, "/tmp");
        }
        path = plain;
    }
    const int imported = list.import(path.c_str());
    if (imported == list.listFull) return results.full;
    if (imported < 0) {
        rl_log_err("%s, the %s file is invalid", "SaveUploadFile", list.kind);
        return RefusalOf(file, results.failed);
    }
    if (list.told) TellPhone(*list.told);
    return results.imported;
}

std::string ExportList(const ListFile& list) {
    const util::Scratch work = util::Scratch::Folder();
    const std::string file = work / list.fileName;
    return work && list.exportTo(file.c_str()) == 0 ? ExportPacked(file, list.packName) : NoExport(list.packName);
}

int CListFileModel::GetCfgData(PageValueMap& values) {
    SetResultCodeOfPage(m_list.resultKey, m_importResult, values);
    return CModelBase::GetCfgData(values);
}

int CListFileModel::GetDivCfgData(PageValueMap& values, const std::string& divName) {
    if (divName == m_list.exportDiv) values.Put(m_list.exportKey, ExportList(m_list));
    return result::kOk;
}

int CListFileModel::SaveUploadFile(const UploadedFile& file, const std::string& kind) {
    m_importResult = ImportListFile(m_list, file, kind);
    return m_importResult;
}

size_t CListFileModel::LargestUpload(const std::string& /*kind*/) const { return LargestListFile(m_list.mostRecords); }

int SaveListChanges(ChangedSections& changed, bool listChanged, Message told) {
    const bool written = cfg_end_list_changes() == 0;
    if (!written) changed.Note(-1);
    const int result = changed.Save();
    if (listChanged && written) TellPhone(told);
    changed.Broadcast();
    return result;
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
