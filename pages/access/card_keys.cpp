// The RF and IC card keys that belong to no user, and the settings of the card reader.
#include <unordered_map>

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

constexpr ListFile kCardKeys{
    .kind = "RFkey",
    .fileName = "ICKey.xml",
    .import = cfg_import_ic_doorkey_xml,
    .listFull = CFG_KEY_LIST_FULL,
    .mostRecords = CFG_MAX_DOOR_KEYS,
    .exportTo = cfg_export_ic_doorkey_xml,
    .packName = "RFkey.tgz",
    .exportDiv = "divExportRFKey",
    .exportKey = "ExportRFKey_Div",
    .resultKey = "ImportRFRes",
    .results = {.imported = 1, .failed = -2, .full = -2, .noKey = -5},
    .mayBeEncrypted = true,
    .told = Message::CardKeysChanged,
};

class CCardSettingModel : public CListFileModel {
public:
    CCardSettingModel() : CListFileModel(24, kCardKeys, kItems), m_pager(Pager(kKeysPerPage)) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("CardSearchWord", *m_searchWord);
        // The users page follows the admin card; this page's flag is never raised.
        values.Put("AdminCardActivated", 0);
        GetHiddenCardData(values);
        GetHiddenScheduleList(values);
        return CListFileModel::GetCfgData(values);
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
        return SaveListChanges(changed, keysChanged, Message::CardKeysChanged);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        // No card reader hands this page its cards: the users page learns them.
        if (divName == "divObtainRF") values.Put("ObtainRF_Div", "");
        return CListFileModel::GetDivCfgData(values, divName);
    }

private:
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
    PerSession<std::string> m_searchWord;
};

using CCardSettingView = PlainView<26, "cardSetting">;

}  // namespace

EXPORT_SERVLET(createCardSettingModel, CCardSettingModel)
EXPORT_SERVLET(createCardSettingView, CCardSettingView)
