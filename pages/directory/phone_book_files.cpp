// The phone book's blacklist moves, favourite slots, contact photos, and its contact file in and out.
#include <sys/stat.h>
#include <unistd.h>

#include "framework/uploads/files.h"
#include "pages/directory/phone_book.h"

namespace {

constexpr int kFavoriteSlots = 12;
constexpr Address kFavoriteName{Section::Features, 144};
constexpr Address kFavoriteNumber{Section::Features, 160};
constexpr Address kFavoriteLine{Section::Features, 176};

constexpr const char* kCsvExport = "/tmp/Contact.csv";
constexpr const char* kXmlLeftOver = "/tmp/Contact.xml";
constexpr const char* kContactsArchive = "PhoneContacts.tgz";
constexpr const char* kPhotoLink = "/app/resources/www/htdocs/contactPhoto";
constexpr const char* kWebDownloads = "/app/resources/www/htdocs/download/";
// As many as the store keeps.
constexpr size_t kMostContacts = 1000;
constexpr size_t kMostGroups = 100;

bool IsSlot(int slot) { return slot >= 0 && slot < kFavoriteSlots; }

void RemoveScratch(const char* path, const char* failure) {
    if (!util::Remove(path)) rl_log_err(failure, "GetDivCfgData");
}

}  // namespace

void CPhoneBookModel::DeleteBlacklisted(const std::string& value) {
    if (value == "AllBlackList") {
        cfg_remove_black_all();
    } else {
        for (const int id : PostedIds(value)) cfg_remove_black_data(id);
    }
    m_contactChanges.Note();
}

void CPhoneBookModel::MoveToBlackList(const std::string& value) {
    m_contactSearchWord->clear();
    // Only contacts are moved there: the ids of the other lists name slots or blacklist entries.
    const bool fromContacts = !ShowsExactly(shown::kFavorites) && !ShowsExactly(shown::kBlackList);
    MoveEach(fromContacts ? value : "", fromContacts, {cfg_mov_contact_data, "to"});
}

void CPhoneBookModel::MoveFromBlackList(const std::string& value) {
    const bool fromBlacklist = ShowsExactly(shown::kBlackList);
    MoveEach(fromBlacklist ? value : "", fromBlacklist, {cfg_mov_black_data, "from"});
}

void CPhoneBookModel::MoveEach(const std::string& ids, bool allowed, const Move& move) {
    m_contactChanges.Note();
    if (!allowed) {
        m_addResult = added::kFailed;
        return;
    }
    std::vector<int> results;
    for (const int id : PostedIds(ids)) {
        rl_log_debug("move contact %s black list id=%d", move.direction, id);
        results.push_back(move.call(id));
    }
    if (results.empty()) return;
    // Of several moves, one that was refused is told, even when others went through after it.
    const auto refused = std::ranges::find_if(results, [](int result) { return result != 0; });
    if (refused != results.end()) NoteStoreResult(*refused);
}

void CPhoneBookModel::MoveToFavorites(const std::string& value) {
    const CONTACT_DATA_T record = SetContDataByString(value, false);
    const int slot = GetAvailIDOfFav();
    if (!IsSlot(slot)) {
        rl_log_debug("%s, Save favorite REACH MAX id=%d", "SetCfgData", slot);
        m_addResult = added::kFavoritesFull;
        return;
    }
    rl_log_debug("%s, Save favorite id=%d", "SetCfgData", slot);
    if (SetFavCfg(record, slot) != 0) m_addResult = added::kFailed;
    m_contactSearchWord->clear();
}

int CPhoneBookModel::GetAvailIDOfFav() {
    for (int slot = 0; slot < kFavoriteSlots; ++slot) {
        if (ReadSetting(kFavoriteName + slot).empty()) return slot;
    }
    return kFavoriteSlots;
}

// A slot that cannot be saved keeps what it had.
int CPhoneBookModel::SetFavCfg(const CONTACT_DATA_T& record, int slot) {
    ChangedSections changed;
    changed.Set(kFavoriteName + slot, record.name);
    changed.Set(kFavoriteNumber + slot, record.office);
    changed.Set(kFavoriteLine + slot, std::to_string(record.line));
    return changed.Save();
}

int CPhoneBookModel::DelFavCfg(int slot) {
    if (!IsSlot(slot)) return -1;
    ChangedSections changed;
    changed.Set(kFavoriteName + slot, "");
    changed.Set(kFavoriteNumber + slot, "");
    changed.Set(kFavoriteLine + slot, "0");
    return changed.Save();
}

std::vector<CONTACT_SUMMARY_T> CPhoneBookModel::BuildFavoritesPageData() {
    std::vector<CONTACT_SUMMARY_T> favorites;
    for (int slot = 0; slot < kFavoriteSlots; ++slot) {
        const std::string name = ReadSetting(kFavoriteName + slot);
        if (name.empty()) continue;
        CONTACT_SUMMARY_T& favorite = favorites.emplace_back();
        favorite.id = slot;
        favorite.line = ReadNumber(kFavoriteLine + slot);
        util::CopyText(favorite.name, name);
        util::CopyText(favorite.office, ReadSetting(kFavoriteNumber + slot));
    }
    return favorites;
}

void CPhoneBookModel::LinkPhotoFolder() {
    if (access(kPhotoLink, F_OK) == 0 || access(kContactPhotoFolder, F_OK) != 0) return;
    if (symlink(kContactPhotoFolder, kPhotoLink) != 0) {
        rl_log_err("%s::Failed to create profile soft link", "GetHiddenContactsData");
    }
}

void CPhoneBookModel::DeletePhoto(const std::string& value) {
    std::string_view rest = value;
    std::string name;
    fcgiCom::ParseSplitStr(rest, "/", name);
    name = fcgiCom::ReplaceSelfTrans(name);
    const std::string path = kWebDownloads + name;
    struct stat status {};
    if (util::IsPlainFileName(name) && lstat(path.c_str(), &status) == 0) {
        if (S_ISREG(status.st_mode)) util::Remove(path);
    } else {
        rl_log_err("%s::Profile Tmp File doesn't existed", "SetCfgData");
    }
    m_curUploadPhoto = "Default";
}

int CPhoneBookModel::SaveUploadFile(const UploadedFile& file, const std::string& kind) {
    if (kind != "Contacts" || !util::HasExtension(file.name, ".xml")) {
        rl_log_err("CPhoneBookModel::%s SaveUpToTmp Failed", __func__);
        return m_importContact = imported::kRefused;
    }
    if (const int refused = ReplaceLiveList(kContactFile, file, cfg_upload_contact, imported::kRefused)) {
        rl_log_err("%s, Contact file is invalid", __func__);
        return m_importContact = refused;
    }
    rl_log_info("CPhoneBookModel::%s SaveUpToTmp Success", __func__);
    BroadcastSection(Section::Contacts);
    rl_log_debug("save and broadcast success id=%x", static_cast<int>(Section::Contacts));
    m_contactPager->TurnTo(0);
    m_curGroupName = shown::kAllContacts;
    return m_importContact = imported::kInstalled;
}

// The contacts and their groups.
size_t CPhoneBookModel::LargestUpload(const std::string& /*kind*/) const {
    return LargestListFile(kMostContacts + kMostGroups);
}

int CPhoneBookModel::GetDivCfgData(PageValueMap& values, const std::string& divName) {
    if (divName == "divExportContact") {
        values.Put("ExportContact_Div", ExportPacked(kContactFile, kContactsArchive));
        RemoveScratch(kXmlLeftOver, "%s delete xml file failed!");
    } else if (divName == "divExportCsvContact") {
        const StoreList all(cfg_get_contact_summary(kAllContacts), cfg_destory_contact_summary);
        if (all.Empty()) rl_log_info("contact list is all empty!");
        const bool written = cfg_write_export_contact(kCsvExport, all.Empty() ? nullptr : &*all.begin()) == 0;
        values.Put("ExportContact_Div",
                   written ? ExportPacked(kCsvExport, kContactsArchive) : NoExport(kContactsArchive));
        RemoveScratch(kCsvExport, "%s delete csv file failed!");
    } else if (divName == "divExportBlackList") {
        values.Put("ExportBlackList_Div", ExportPacked(kBlacklistFile, "PhoneBlackList.tgz"));
    } else if (divName == "divImportContact") {
        rl_log_debug("reset import status");
        m_importContact = 0;
    }
    return 0;
}

namespace {

using CPhoneBookView = PlainView<14, "phoneBook">;

}  // namespace

EXPORT_SERVLET(createPhoneBookView, CPhoneBookView)
