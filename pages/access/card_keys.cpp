// The RF and IC card keys that belong to no user, and the settings of the card reader.
#include <unordered_map>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "pages/access/access_files.h"
#include "platform/include/cfg_access.h"

namespace {

constexpr PageItem kItems[] = {
    {"CardStatus", {Section::Door, 250}},
    {"CardEventFtp", {Section::Door, 252}},
    {"CardEventSmtp", {Section::Door, 251}},
    {"CardEventHttp", {Section::Door, 253}},
    {"CardEventHttpUrl", {Section::Door, 254}},
    {"RfidDisplayMode", {Section::Door, 266}},
    {"IDCardOrder", {Section::Door, 269}},
    {"IDCardDisplayMode", {Section::Door, 267}},
    {"WiegandDisplayMode", {Section::Door, 268}},
    {"AdminCardActivated"},
    {"AESKey", {Section::Door, 255}, Item::Secret | Item::Base64},
};

constexpr int kKeysPerPage = 10;

enum ImportResult { kImported = 1, kImportFailed = -2, kNoKey = -5 };

class CCardSettingModel : public CModelBase {
public:
    CCardSettingModel() : CModelBase(24, kItems), m_pager(Pager(kKeysPerPage)) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("CardSearchWord", *m_searchWord);
        // The users page follows the admin card; this page's flag is never raised.
        values.Put("AdminCardActivated", 0);
        SetResultCodeOfPage("ImportRFRes", m_importResult, values);
        GetHiddenCardData(values);
        GetHiddenScheduleList(values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        bool keysChanged = false;
        // However many keys a post deletes, the list is written once.
        cfg_begin_list_changes();
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cCardSearchWord" || name == "cCardSearchCancel") {
                m_searchWord = name == "cCardSearchWord" ? value : "";
                break;
            }
            if (name == "cCurPage") {
                m_pager->TurnTo(util::ToInt(value));
            } else if (name == "cDoorKeyDelete") {
                for (const int id : PostedIds(value)) changed.Note(cfg_del_ic_doorkey(id));
                changed.Note(cfg_sort_ic_doorkey());
                keysChanged = true;
            } else if (name == "cDeleteAll") {
                changed.Note(cfg_clear_ic_doorkey());
                m_pager->TurnTo(0);
                keysChanged = true;
            } else {
                Store(name, value, changed);
            }
        }
        changed.Note(cfg_end_list_changes());
        // Once the phone can read them.
        if (keysChanged) TellPhone(Message::CardKeysChanged);
        return changed.SaveAndBroadcast();
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        // No card reader hands this page its cards: the users page learns them.
        if (divName == "divObtainRF") values.Put("ObtainRF_Div", "");
        if (divName == "divExportRFKey") {
            values.Put("ExportRFKey_Div", ExportList(cfg_export_ic_doorkey_xml, "ICKey.xml", "RFkey.tgz"));
        }
        return result::kOk;
    }

    int SaveUploadFile(const std::string& fileName, const std::string& data, const std::string& kind) override {
        m_importResult = Import(fileName, data, kind);
        return m_importResult;
    }

private:
    static int Import(const std::string& fileName, const std::string& data, const std::string& kind) {
        const auto upload = StagedImport(kind, fileName, data, "RFkey", "tmpICKey.xml");
        const util::Scratch work = util::Scratch::Folder();
        if (!upload || !work) return kImportFailed;
        const std::string plain = work / "tmpDecICKey.xml";
        if (const int decrypted = DecryptedCopy(upload->Path(), plain); decrypted != 0) {
            rl_log_err("%s, ICKey file cannot be decrypted", "SaveUploadFile");
            return decrypted == kNoAesKey ? kNoKey : kImportFailed;
        }
        if (cfg_import_ic_doorkey_xml(plain.c_str()) < 0) {
            rl_log_err("%s, ICKey file is invalid", "SaveUploadFile");
            return kImportFailed;
        }
        TellPhone(Message::CardKeysChanged);
        return kImported;
    }

    void GetHiddenCardData(PageValueMap& values) {
        const bool sorted = cfg_sort_ic_doorkey() == 0;
        const StoreList keys(sorted ? cfg_get_ic_doorkey_list() : nullptr, cfg_destory_doorkey_list);
        const std::vector<const DOOR_KEY_T*> table = keys.Table(CFG_MAX_DOOR_KEYS);
        const int count = static_cast<int>(table.size());
        values.Put("NumOfCard", count);
        m_pager->RewindIfPastEnd(count);

        Columns columns("CardCodeList", "CardNameList", "CardKeyList", "CardDoorList", "CardStartHour", "CardStartMin",
                        "CardEndHour", "CardEndMin", "CardWeekDay", "CardAdminList", "CardTagsList",
                        "CardFrequencyList", "CardScheduleIDList", "CardTypeList", "CardWebRelayList", "CardFloorList");
        // The search looks only at the page shown.
        for (const DOOR_KEY_T* key : m_pager->Rows(table)) {
            if (!m_searchWord->empty() && util::TextOf(key->name) != *m_searchWord) continue;
            const KeyCells cells(*key);
            std::string schedules;
            for (const int id : key->scheduleIds) {
                if (id == 0) break;
                schedules += std::to_string(id) + "/";
            }
            columns.AddRow(key->code, ShownName(key->name), key->id, key->door, cells.startHour, cells.startMinute,
                           cells.endHour, cells.endMinute, cells.days, key->admin, key->tags, key->frequency, schedules,
                           key->type, key->webRelay, key->floor);
        }
        columns.PutInto(values);
        values.Put("NumCardPage", columns.RowCount());
        values.Put("CurPage", m_pager->Page());
    }

    static void GetHiddenScheduleList(PageValueMap& values) {
        const StoreList schedules(cfg_get_cardschedule_list(), cfg_destory_cardschedule_list);
        if (schedules.Empty()) rl_log_err("%s: no card schedules", __func__);
        // A card schedule keeps only the first 11 bytes of its name; the schedule itself has it whole, by the same
        // number.
        std::unordered_map<int, std::string> names;
        const StoreList whole(cfg_get_schedule_list_by_source(CFG_ALL_SOURCES), cfg_destroy_schedule_list);
        for (const SCHEDULE_DATA_T& schedule : whole) names.emplace(schedule.displayId, schedule.name);
        Columns columns("ScheduleIDList", "ScheduleTypeList", "ScheduleNameList", "ScheduleStarDateList",
                        "ScheduleEndDateList", "ScheduleStarTimeList", "ScheduleEndTimeList", "ScheduleWeekDayList");
        for (const CARD_SCHEDULE_T& schedule : schedules) {
            const auto name = names.find(schedule.id);
            columns.AddRow(schedule.id, schedule.type, name != names.end() ? name->second : schedule.name,
                           schedule.startDate, schedule.endDate, schedule.startTime, schedule.endTime,
                           schedule.weekdayMask);
        }
        columns.PutInto(values);
    }

    PerSession<Pager> m_pager;  // of each browser
    PageResult m_importResult;
    PerSession<std::string> m_searchWord;
};

using CCardSettingView = PlainView<26, "cardSetting">;

}  // namespace

EXPORT_SERVLET(createCardSettingModel, CCardSettingModel)
EXPORT_SERVLET(createCardSettingView, CCardSettingView)
