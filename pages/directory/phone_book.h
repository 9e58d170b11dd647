// The phone book: contacts in pages of ten, shown by group, from the blacklist or from the favourite slots, and the
// groups in pages of ten beside them.
#pragma once

#include <string>
#include <vector>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "platform/include/cfg_directory.h"

// The lists that the phone book shows besides the groups.
namespace shown {
constexpr const char* kAllContacts = "AllContacts";
constexpr const char* kBlackList = "BlackList";
constexpr const char* kFavorites = "Favorites";
}  // namespace shown

// What AddResult says after an add, an edit or a move.
namespace added {
constexpr int kNone = 0;
constexpr int kNameTaken = 1;  // or reserved
constexpr int kContactsFull = 2;
constexpr int kBlacklistFull = 3;
constexpr int kFavoritesFull = 4;
constexpr int kGroupsFull = 5;
constexpr int kFailed = -1;
}  // namespace added

// What ImportContact says.
namespace imported {
constexpr int kInstalled = 1;
constexpr int kRefused = 3;
}  // namespace imported

class CPhoneBookModel : public CModelBase {
public:
    CPhoneBookModel() : CModelBase(14) {}

    int SetCfgData(std::string& body) override;
    int GetCfgData(PageValueMap& values) override;
    int GetDivCfgData(PageValueMap& values, const std::string& divName) override;
    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override;
    size_t LargestUpload(const std::string& kind) const override;

private:
    // One of the lists that the page shows, whoever owns its records.
    struct ShownList {
        std::optional<StoreList<CONTACT_SUMMARY_T>> stored;
        std::vector<CONTACT_SUMMARY_T> favorites;
        std::vector<const CONTACT_SUMMARY_T*> rows;
    };

    int GetHiddenContactsData(PageValueMap& values);
    int GetHiddenGroupsData(PageValueMap& values);
    ShownList ChooseShownList() const;

    // Posted items that change the directory, whatever the store answers.
    void DeleteContacts(const std::string& value);
    void DeleteGroups(const std::string& value);
    void DeleteBlacklisted(const std::string& value);
    void AddContact(const std::string& value);
    void EditContact(const std::string& value);
    void AddGroup(const std::string& value);
    void EditGroup(const std::string& value);
    void MoveToBlackList(const std::string& value);
    void MoveFromBlackList(const std::string& value);
    void MoveToFavorites(const std::string& value);

    // A move of the store's between the contacts and the blacklist.
    struct Move {
        int (*call)(int id);
        const char* direction;  // for the log
    };
    void MoveEach(const std::string& ids, bool allowed, const Move& move);
    void DeletePhoto(const std::string& value);

    // A posted record: fields that end in "/", each in the page escape scheme.
    CONTACT_DATA_T SetContDataByString(std::string_view text, bool keepGroupUnlessChosen) const;
    GROUP_DATA_T SetGpDataByString(std::string_view text) const;
    std::string GetRingNameByPageId(const std::string& index) const;
    void NoteStoreResult(int result);
    bool ShowsExactly(const char* list) const { return *m_curGroupName == list; }

    // The favourite slots.
    static int GetAvailIDOfFav();
    static int SetFavCfg(const CONTACT_DATA_T& record, int slot);
    static int DelFavCfg(int slot);
    static std::vector<CONTACT_SUMMARY_T> BuildFavoritesPageData();
    static void LinkPhotoFolder();

    // What each browser looks at, and the group choices of its last display.
    PerSession<Pager> m_contactPager{Pager(10)};
    PerSession<Pager> m_groupPager{Pager(10)};
    PerSession<std::string> m_curGroupName{shown::kAllContacts};
    PerSession<std::string> m_contactSearchWord;
    PerSession<std::vector<std::string>> m_groupVec;
    ListChanges m_contactChanges;
    ListChanges m_groupChanges;

    std::string m_curUploadPhoto = "Default";
    PageResult m_importContact;
    PageResult m_addResult{added::kNone};
    PageResult m_importPhoto;
    std::vector<std::string> m_ringVec;
    bool m_contactsAdded = false;  // by the post under way
};
