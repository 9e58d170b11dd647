// The access schedules: the dates, weekdays and hours at which users, keys and relays apply.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "pages/access/access_files.h"
#include "platform/include/cfg_access.h"

namespace {

constexpr int kSchedulesPerPage = 10;
constexpr int kAnySource = -2;

enum ImportResult { kImported = 1, kImportFailed = -1, kFull = -2 };

class CCardScheduleModel : public CModelBase {
public:
    CCardScheduleModel() : CModelBase(30), m_pager(Pager(kSchedulesPerPage)) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("ImportSchedule", m_importResult, values);
        GetHiddenScheduleData(values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        int result = result::kOk;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cCurPage") {
                m_pager->TurnTo(util::ToInt(value));
            } else if (name == "cScheduleDeleteID") {
                // Any number of ids, in one step.
                const std::vector<int> ids = PostedIds(value);
                if (cfg_del_schedules(ids.data(), static_cast<int>(ids.size())) != 0) result = result::kFailed;
                m_source = kAnySource;
                TellPhone(Message::SchedulesDeleted);
            } else if (name == "cScheduleDeleteAll") {
                if (cfg_clear_schedule(CFG_ALL_SOURCES) != 0) result = result::kFailed;
                TellPhone(Message::SchedulesDeleted);
                m_pager->TurnTo(0);
                m_source = kAnySource;
            } else if (name == "cScheduleSourceSearch") {
                m_source = util::ToInt(value);
            }
        }
        return result;
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divExportSchedule") {
            values.Put("ExportSchedule_Div", ExportList(cfg_export_schedule_xml, "Schedule.xml", "UserSchedule.tgz"));
        }
        return result::kOk;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        m_importResult = Import(file, kind);
        return m_importResult;
    }

    size_t LargestUpload(const std::string& /*kind*/) const override { return LargestListFile(kMostSchedules); }

private:
    static int Import(const UploadedFile& file, const std::string& kind) {
        const auto upload = StagedImport(kind, file, "ScheduleFile", "tmpSchedule.xml");
        if (!upload) return kImportFailed;
        rl_log_err("%s-%d: start import schedule", "CardScheduleModel", __LINE__);
        switch (cfg_import_schedule_xml(upload->Path().c_str())) {
            case 0: return kImported;
            case CFG_LIST_FULL: return kFull;
            default:
                rl_log_err("%s,import schedule file failed", "SaveUploadFile");
                return RefusalOf(file, kImportFailed);
        }
    }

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
    PageResult m_importResult;
    PerSession<int> m_source{kAnySource};
};

using CCardScheduleView = PlainView<30, "cardSchedule">;

}  // namespace

EXPORT_SERVLET(createCardScheduleModel, CCardScheduleModel)
EXPORT_SERVLET(createCardScheduleView, CCardScheduleView)
