// The access schedules: the dates, weekdays and hours at which users, keys and relays apply.
#include "pages/access/access_files.h"
#include "platform/include/cfg_access.h"

namespace {

constexpr int kSchedulesPerPage = 10;
constexpr int kAnySource = -2;

constexpr ListFile kSchedules{
    .kind = "ScheduleFile",
    .fileName = "Schedule.xml",
    .import = cfg_import_schedule_xml,
    .listFull = CFG_LIST_FULL,
    .mostRecords = kMostSchedules,
    .exportTo = cfg_export_schedule_xml,
    .packName = "UserSchedule.tgz",
    .exportDiv = "divExportSchedule",
    .exportKey = "ExportSchedule_Div",
    .resultKey = "ImportSchedule",
    .results = {.imported = 1, .failed = -1, .full = -2, .noKey = -1},
};

class CCardScheduleModel : public CListFileModel {
public:
    CCardScheduleModel() : CListFileModel(30, kSchedules), m_pager(Pager(kSchedulesPerPage)) {}

    int GetCfgData(PageValueMap& values) override {
        GetHiddenScheduleData(values);
        return CListFileModel::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        int result = result::kOk;
        // The phone hears of a deletion that was stored.
        const auto deleted = [&result](int stored) {
            if (stored == 0) {
                TellPhone(Message::SchedulesDeleted);
            } else {
                result = result::kFailed;
            }
        };
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cCurPage") {
                m_pager->TurnTo(util::ToInt(value));
            } else if (name == "cScheduleDeleteID") {
                // Any number of ids, in one step.
                const std::vector<int> ids = PostedIds(value);
                deleted(cfg_del_schedules(ids.data(), static_cast<int>(ids.size())));
                m_source = kAnySource;
            } else if (name == "cScheduleDeleteAll") {
                deleted(cfg_clear_schedule(CFG_ALL_SOURCES));
                m_pager->TurnTo(0);
                m_source = kAnySource;
            } else if (name == "cScheduleSourceSearch") {
                m_source = util::ToInt(value);
            }
        }
        return result;
    }

private:
    void GetHiddenScheduleData(PageValueMap& values) {
        const StoreList schedules(cfg_get_schedule_list_by_source(m_source), cfg_destroy_schedule_list);
        if (schedules.Empty()) rl_log_err("%s-%d schedule_header is null", __func__, __LINE__);
        const std::vector<const SCHEDULE_DATA_T*> table = schedules.Table();

        Columns columns("ScheduleID", "ScheduleSource", "ScheduleType", "ScheduleNameList", "ScheduleDateList",
                        "ScheduleWeekDayList", "ScheduleTimeList", "ScheduleDisplayIDList");
        for (const SCHEDULE_DATA_T* schedule : m_pager->Rows(table)) {
            columns.AddRow(schedule->id, schedule->source, schedule->type, schedule->name, schedule->date,
                           schedule->weekday, schedule->time, schedule->displayId);
        }
        columns.PutInto(values);
        values.Put("ScheduleSourceSearch", *m_source);
        values.Put("ScheduleTotalNum", table.size());
        values.Put("CurPage", m_pager->Page());
        values.Put("NumOfSchedulePage", columns.RowCount());
    }

    PerSession<Pager> m_pager;  // of each browser
    PerSession<int> m_source{kAnySource};
};

using CCardScheduleView = PlainView<30, "cardSchedule">;

}  // namespace

EXPORT_SERVLET(createCardScheduleModel, CCardScheduleModel)
EXPORT_SERVLET(createCardScheduleView, CCardScheduleView)
