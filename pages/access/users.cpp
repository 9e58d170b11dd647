// The door users: who may open the door, with which PINs and cards, and when. Also their files, and the learning of a
// card from the reader.
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/servlets/roles.h"
#include "framework/uploads/files.h"
#include "pages/access/access_files.h"
#include "platform/include/cfg_access.h"

namespace {

constexpr PageItem kItems[] = {
    {"AESKey", {Section::Door, 255}, Item::Secret | Item::Base64},
};

constexpr Address kCardLearning{Section::Door, 250};
constexpr int kUsersPerPage = 10;
constexpr int kNoSearchType = -2;
constexpr int kShownSchedules = 100;
constexpr size_t kLongestCardCode = 31;
constexpr int kCardChecks = 20;
constexpr auto kCardCheckPause = std::chrono::milliseconds(100);

// What an add or an edit gives.
enum AddResult {
    kAdded = 1,
    kEdited = 2,
    kFailed = -1,
    kPinInUse = -2,
    kUserIdInUse = -3,
    kAddFull = -4,
    kEditFailed = -5,
    kCardInUse = -6
};

// What an import of a user file gives.
enum ImportResult {
    kImported = 1,
    kImportFailed = -1,
    kUsersFull = -2,
    kNoKey = -3,
    kNothingToImport = -4,
    kSchedulesFull = -5,
    kPinsInUse = -6,
    kCardsInUse = -7
};

// A user as posted, for the store:
// "UserId/Name/CardIdentity/PIN;PIN;/Card;/WebRelay/Floor/ScheduleRelay/", each field escaped.
class PostedUser {
public:
    explicit PostedUser(std::string_view text, int id = 0) {
        std::vector<std::string> fields = PostedFields(text, 8);
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i != 5) fields[i] = fcgiCom::ReplaceSelfTrans(fields[i]);
        }
        m_record.id = id;
        util::CopyText(m_record.userId, fields[0]);
        m_record.numericUserId = util::DigitsValue(util::TextOf(m_record.userId));
        util::CopyText(m_record.userName, fields[1]);
        const int cardIdentity = util::ToInt(fields[2]);
        m_pins = Codes(fields[3], -1);
        m_cards = Codes(fields[4], cardIdentity);
        // As the reader gives them, so that a card typed in small letters opens the door too.
        for (USER_KEY_T& card : m_cards) util::ToUpperCase(card.code);
        m_record.webRelay = util::ToInt(fields[5]);
        // The pages keep these to 63 characters, although the record has room for more.
        util::CopyText(std::span(m_record.floorNum).first(64), fields[6]);
        util::CopyText(std::span(m_record.scheduleRelay).first(64), fields[7]);
        m_record.userType = -1;
        m_record.pins = Link(m_pins);
        m_record.cards = Link(m_cards);
    }
    PostedUser(const PostedUser&) = delete;

    const USER_DATA_T& Record() const { return m_record; }
    // Whether a code holds what the lists of codes put between them, which no code may.
    bool HoldsSeparator() const {
        const auto holds = [](const USER_KEY_T& code) {
            return std::strpbrk(code.code, kUserCodeSeparators) != nullptr;
        };
        return std::ranges::any_of(m_pins, holds) || std::ranges::any_of(m_cards, holds);
    }

private:
    // Empty codes are dropped; a field with none but empty ones still gives one empty code.
    static std::vector<USER_KEY_T> Codes(std::string_view field, int cardIdentity) {
        std::vector<USER_KEY_T> codes;
        if (field.empty()) return codes;
        for (std::string code; !field.empty();) {
            fcgiCom::ParseSplitStr(field, ";", code);
            if (code.empty()) continue;
            util::CopyText(codes.emplace_back().code, code);
            codes.back().cardIdentity = cardIdentity;
        }
        if (codes.empty()) codes.emplace_back().cardIdentity = cardIdentity;
        return codes;
    }

    static USER_KEY_T* Link(std::vector<USER_KEY_T>& codes) {
        for (size_t i = 0; i + 1 < codes.size(); ++i) codes[i].next = &codes[i + 1];
        return codes.empty() ? nullptr : codes.data();
    }

    USER_DATA_T m_record{};
    std::vector<USER_KEY_T> m_pins;
    std::vector<USER_KEY_T> m_cards;
};

// Whether another user than `self` has this UserId; self 0 is nobody.
bool IsUserIdTaken(const USER_DATA_T& user, int self) {
    const StoreList found(cfg_get_userdata_by_perid(user.userId), cfg_destroy_user_list);
    return !found.Empty() && (self == 0 || found.begin()->id != self);
}

int AddResultOf(int stored, bool edit) {
    switch (stored) {
        case 0: return edit ? kEdited : kAdded;
        case CFG_PIN_IN_USE: return kPinInUse;
        case CFG_CARD_IN_USE: return kCardInUse;
        case CFG_LIST_FULL: return edit ? kEditFailed : kAddFull;
        default: return edit ? kEditFailed : kFailed;
    }
}

// The body without what must never reach the log: the key, and the PINs and cards of the users, also those that are
// searched for.
std::string LoggedBody(std::string_view body) {
    std::string logged;
    for (const auto& [name, value] : EscapedPairs(body)) {
        const bool hidden = name == "cAESKey" || name == "cUserAdd" || name == "cUserEdit" || name == "cUserSearchWord";
        logged += (logged.empty() ? "" : "&") + name + "=" + (hidden ? "(not logged)" : value);
    }
    return logged;
}

class CUserModel : public CModelBase, public CardReaderListener {
public:
    CUserModel() : CModelBase(27, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        GetScheduleData(values);
        GetUserData(values);
        SetResultCodeOfPage("AddResult", m_addResult, values);
        SetResultCodeOfPage("ImportUserDataResult", m_importResult, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        rl_log_err("enter set cfg data %s", LoggedBody(body).c_str());
        ChangedSections changed;
        // However many users a post adds, they cost one write, as an import does.
        cfg_begin_user_changes();
        bool stored = false;
        for (const auto& [name, value] : EscapedPairs(body)) {
            rl_log_debug("name=%s ", name.c_str());
            if (name == "cUserSearchWord") {
                m_searchWord = fcgiCom::ReplaceSelfTrans(value);
                m_page = 1;
            } else if (name == "cUserSearchType") {
                m_searchType = util::ToInt(value);
                m_page = 1;
            } else if (name == "cUserSearchCancel") {
                ClearSearch();
                m_page = 1;
            } else if (name == "cCurPage") {
                SetCurPage(util::ToInt(value));
            } else if (name == "cUserAdd" || name == "cUserEdit") {
                stored = true;
                if (!AddOrEdit(name == "cUserEdit", value)) break;
            } else if (name == "cUserDel") {
                rl_log_info("USER_DEL");
                const std::vector<int> ids = PostedIds(value);
                changed.Note(cfg_del_doorusers(ids.data(), static_cast<int>(ids.size())));
                AfterDeletion();
            } else if (name == "cUserDelAll") {
                rl_log_info("USER_DEL_ALL");
                changed.Note(cfg_clear_user(-1));
                AfterDeletion();
            } else {
                Store(name, fcgiCom::ReplaceSelfTrans(value), changed);
            }
        }
        if (cfg_end_user_changes() != 0 && stored) {
            if (m_addResult == kAdded) m_addResult = kFailed;
            if (m_addResult == kEdited) m_addResult = kEditFailed;
        }
        return changed.SaveAndBroadcast();
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        rl_log_err("%s CUserModel divName is %s", "GetDivCfgData", divName.c_str());
        if (divName == "divExportUserData") values.Put("ExportUserData_Div", ExportUserData());
        if (divName == "divObtainRF") values.Put("ObtainRF_Div", ObtainCard());
        if (divName == "divAdminCardActive") values.Put("AdminCardActive_Div", m_adminCardActive.load());
        if (divName == "divAllSchedules") GetAllSchedules(values);
        return result::kOk;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        rl_log_err("CUserModel::%s fileName = %s destUpFile=%s", "SaveUploadFile", file.name.c_str(), kind.c_str());
        m_importResult = ImportUserData(file, kind);
        return m_importResult;
    }

    // An archive of as many users and schedules as the store keeps, were it not packed.
    size_t LargestUpload(const std::string& /*kind*/) const override {
        return LargestListFile(CFG_MAX_USERS + kMostSchedules);
    }

    int SetCurPage(int page) {
        if (page < 1 || page > Pager(kUsersPerPage).PageCount(Count())) return -1;
        m_page = page;
        return 0;
    }

    // Called on the message bus's thread.
    int SetRFCardCode(const char* code) override {
        if (code == nullptr) return -1;
        const std::scoped_lock lock(m_cardMutex);
        m_cardCode = std::string_view(code).substr(0, std::min(std::strlen(code), kLongestCardCode));
        return 0;
    }

    void SetAdminActive(bool active) override { m_adminCardActive = active ? 1 : 0; }

private:
    const char* SearchWord() const { return m_searchWord->empty() ? nullptr : m_searchWord->c_str(); }
    int Count() const { return cfg_get_user_count(SearchWord(), m_searchType); }

    void ClearSearch() {
        m_searchWord->clear();
        m_searchType = kNoSearchType;
    }

    void AfterDeletion() {
        m_deletions.Note();
        ClearSearch();
    }

    static void GetScheduleData(PageValueMap& values) {
        const StoreList schedules(cfg_get_schedule_list_by_source(CFG_ALL_SOURCES), cfg_destroy_schedule_list);
        if (schedules.Empty()) rl_log_err("%s-%d schedule_header is null", __func__, __LINE__);
        Columns columns("ScheduleIDList", "ScheduleNameList", "ScheduleDisplayIDList");
        for (const SCHEDULE_DATA_T* schedule : schedules.Table(kShownSchedules)) {
            columns.AddRow(schedule->id, schedule->name, schedule->displayId);
        }
        columns.PutInto(values);
    }

    // Every stored schedule, where the page lists only the first of them, so that the editor can give any to a user.
    static void GetAllSchedules(PageValueMap& values) {
        const StoreList schedules(cfg_get_schedule_list_by_source(CFG_ALL_SOURCES), cfg_destroy_schedule_list);
        Columns columns("AllScheduleDisplayIDList_Div", "AllScheduleNameList_Div");
        for (const SCHEDULE_DATA_T& schedule : schedules) columns.AddRow(schedule.displayId, schedule.name);
        columns.PutInto(values);
    }

    void GetUserData(PageValueMap& values) {
        values.Put("RecommendUserId", cfg_get_recommend_user_per_id());
        const int count = Count();
        values.Put("TotalNum", count);
        const int pages = Pager(kUsersPerPage).PageCount(count);
        // Fitted while a search is set, and at each browser's first look after a deletion.
        if (m_deletions.NewToThisBrowser() || !m_searchWord->empty()) m_page = std::min(*m_page, pages);

        Columns columns("ID", "UserType", "UserId", "UserName", "PIN", "RFCard", "FloorNum", "WebRelay",
                        "ScheduleRelay", "CardIdentity");
        const StoreList users(cfg_search_user(SearchWord(), m_searchType, (m_page - 1) * kUsersPerPage, kUsersPerPage),
                              cfg_destroy_user_list);
        for (const USER_DATA_T& user : users) {
            std::string pins;
            for (const USER_KEY_T* pin = user.pins; pin != nullptr; pin = pin->next) {
                pins += (pin == user.pins ? "" : ";") + std::string(util::TextOf(pin->code));
            }
            std::string cards;
            int cardIdentity = -1;
            for (const USER_KEY_T* card = user.cards; card != nullptr; card = card->next) {
                if (card->code[0] == '\0') continue;
                cards += (cards.empty() ? "" : ";") + std::string(util::TextOf(card->code));
                cardIdentity = card->cardIdentity;
            }
            columns.AddRow(user.id, user.userType, user.userId, user.userName, pins, cards, user.floorNum,
                           user.webRelay, user.scheduleRelay, cardIdentity);
        }
        columns.PutInto(values);
        values.Put("TotalPage", pages);
        values.Put("CurPage", *m_page);
        values.Put("CurPageNum", columns.RowCount());
        values.Put("MaxItemPerPage", kUsersPerPage);
        values.Put("UserSearchWord", *m_searchWord);
        values.Put("UserSearchType", *m_searchType);
    }

    // False when the rest of the post must be left alone.
    bool AddOrEdit(bool edit, std::string_view value) {
        std::string id;
        if (edit) fcgiCom::ParseSplitStr(value, "/", id);
        const PostedUser user(value, edit ? util::ToInt(id) : 0);
        if (user.HoldsSeparator()) {
            m_addResult = edit ? kEditFailed : kFailed;
            return true;
        }
        if (IsUserIdTaken(user.Record(), edit ? user.Record().id : 0)) {
            m_addResult = kUserIdInUse;
            return false;
        }
        const int stored = edit ? cfg_update_doorusers(&user.Record()) : cfg_add_doorusers(&user.Record(), 1);
        m_addResult = AddResultOf(stored, edit);
        return true;
    }

    // ---- Files

    static std::string ExportUserData() {
        const util::Scratch work = util::Scratch::Folder();
        const std::string folder = work / "UserData";
        if (!work || !util::MakeFolders(folder) || cfg_export_schedule_xml((folder + "/Schedule.xml").c_str()) != 0 ||
            cfg_export_user_xml((folder + "/User.xml").c_str()) != 0) {
            return NoExport("UserData.tgz");
        }
        return ExportPacked(folder, "UserData.tgz");
    }

    static int ImportUserData(const UploadedFile& upload, const std::string& kind) {
        if (kind != "UserData" || !util::HasExtension(upload.name, ".tgz")) {
            rl_log_err("CUserModel::%s: not a user file", "SaveUploadFile");
            return kImportFailed;
        }
        const util::Scratch work = util::Scratch::Folder();
        if (!UnpackUpload(upload, work)) {
            rl_log_err("CUserModel::%s: cannot unpack the upload", "SaveUploadFile");
            return RefusalOf(upload, kImportFailed);
        }
        const std::string folder = work / "UserData";
        if (!util::Exists(folder)) {
            rl_log_err("%s:%d, Can not open /tmp/UserData", __func__, __LINE__);
            return kImportFailed;
        }
        std::string scheduleFile;
        std::string userFile;
        const std::string prefix = folder + "/";
        for (const std::string& name : util::ListFolder(folder)) {
            rl_log_debug("%s:%d, file name :%s", __func__, __LINE__, name.c_str());
            if (name.starts_with('.') || name.find(".xml") == std::string::npos) continue;
            if (name.find("Schedule") != std::string::npos) {
                scheduleFile = prefix + name;
            } else if (name.find("User") != std::string::npos) {
                userFile = prefix + name;
            }
        }

        // The plain copy of a file, or "" for none; a failure ends the import with `failure`.
        int failure = 0;
        const auto decrypt = [&](const std::string& file, const char* plainName) -> std::string {
            if (file.empty() || failure != 0) return "";
            std::string plain = work / plainName;
            if (const int decrypted = DecryptedCopy(file, plain); decrypted != 0) {
                failure = decrypted == kNoAesKey ? kNoKey : kImportFailed;
                return "";
            }
            return plain;
        };
        const std::string schedules = decrypt(scheduleFile, "DecSchedule.xml");
        const std::string users = decrypt(userFile, "DecUser.xml");
        if (failure != 0) return failure;
        if (schedules.empty() && users.empty()) return kNothingToImport;

        // One import, so that no schedule comes without the users that name it.
        rl_log_err("%s-%d: start import %s", "UserModel", __LINE__, "schedule and user");
        int results[2] = {};
        const auto pathOf = [](const std::string& plain) { return plain.empty() ? nullptr : plain.c_str(); };
        if (cfg_import_user_archive(pathOf(schedules), pathOf(users), results) == 0) return kImported;
        for (const auto& [what, resultName, result] : {std::tuple{"schedule", "nImportScheduleRes", results[0]},
                                                       std::tuple{"user", "importUserRes", results[1]}}) {
            if (result != 0)
                rl_log_err("%s-%d: import %s failed, %s = %d", "UserModel", __LINE__, what, resultName, result);
        }
        switch (results[1]) {
            case CFG_LIST_FULL: return kUsersFull;
            case CFG_PIN_IN_USE: return kPinsInUse;
            case CFG_CARD_IN_USE: return kCardsInUse;
            default: return results[0] == CFG_LIST_FULL ? kSchedulesFull : RefusalOf(upload, kImportFailed);
        }
    }

    // Has the reader learn a card, and waits about two seconds for it.
    std::string ObtainCard() {
        const auto learn = [](int on) {
            WriteNumber(kCardLearning, on);
            SaveSection(Section::Door);
            BroadcastSection(Section::Door);
        };
        // A card that comes as soon as the reader is told to learn must not be cleared away.
        {
            const std::scoped_lock lock(m_cardMutex);
            m_cardCode.clear();
        }
        learn(1);
        std::string code;
        for (int check = 0; check < kCardChecks; ++check) {
            {
                const std::scoped_lock lock(m_cardMutex);
                code = m_cardCode;
            }
            if (!code.empty()) break;
            std::this_thread::sleep_for(kCardCheckPause);
        }
        learn(0);
        return code;
    }

    // What each browser looks at.
    PerSession<int> m_page{1};
    PerSession<std::string> m_searchWord;
    PerSession<int> m_searchType{kNoSearchType};
    ListChanges m_deletions;

    PageResult m_addResult;
    PageResult m_importResult;

    std::mutex m_cardMutex;
    std::string m_cardCode;  // guarded by m_cardMutex
    std::atomic<int> m_adminCardActive = 0;
};

using CUserView = PlainView<27, "userSetting">;

}  // namespace

EXPORT_SERVLET(createUserModel, CUserModel)
EXPORT_SERVLET(createUserView, CUserView)
