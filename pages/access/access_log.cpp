// The door access log: who came to the door, with which key, and whether it opened.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "pages/access/access_files.h"
#include "platform/include/cfg_access.h"

namespace {

constexpr int kEntriesPerPage = 15;
constexpr size_t kShownEntries = 200;

enum ImportResult { kImported = 1, kImportFailed = -2 };

class CDoorLogModel : public CModelBase {
public:
    CDoorLogModel() : CModelBase(27), m_pager(Pager(kEntriesPerPage)) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("ImportDoorLog", m_importResult, values);
        GetHiddenDoorLogData(values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        bool deleted = false;
        // However many entries a post deletes, the history is written once.
        cfg_begin_list_changes();
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cCurPage") {
                m_pager->TurnTo(util::ToInt(value));
            } else if (name == "cDoorLogDelete") {
                for (const int id : PostedIds(value)) changed.Note(cfg_del_ic_history(id));
                changed.Note(cfg_sort_ic_history());
                deleted = true;
            } else if (name == "cDeleteAll") {
                changed.Note(cfg_clear_ic_history());
                m_pager->TurnTo(0);
                deleted = true;
            }
        }
        return SaveListChanges(changed, deleted, Message::AccessLogChanged);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divExportPKeyLog")
            values.Put("ExportPKeyLog_Div", ExportPacked(kHistoryFile, "PrivateKeyLog.tgz"));
        if (divName == "divExportDoorLog") values.Put("ExportDoorLog_Div", ExportPacked(kHistoryFile, "DoorLog.tgz"));
        // The shown page's rows again, for a page that keeps itself up to date.
        if (divName == "divDoorLog") GetHiddenDoorLogData(values);
        return result::kOk;
    }

    // The history is replaced by a file that could be it, or stays.
    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        m_importResult = Replace(file, kind);
        return m_importResult;
    }

    size_t LargestUpload(const std::string& /*kind*/) const override { return LargestListFile(CFG_MAX_HISTORY); }

private:
    static int Replace(const UploadedFile& file, const std::string& kind) {
        if (kind != "DoorLog" || !util::HasExtension(file.name, ".xml")) {
            rl_log_err("%s Upload Command invalid", "SaveUploadFile");
            return kImportFailed;
        }
        if (const int refused = ReplaceLiveList(kHistoryFile, file, cfg_check_ic_history_xml, kImportFailed)) {
            rl_log_err("%s, DoorLog file is invalid", "SaveUploadFile");
            return refused;
        }
        rl_log_info("%s: the access history was replaced", "SaveUploadFile");
        TellPhone(Message::AccessLogChanged);
        return kImported;
    }

    void GetHiddenDoorLogData(PageValueMap& values) {
        const bool sorted = cfg_sort_ic_history() == 0;
        const StoreList history(sorted ? cfg_get_ic_history_list() : nullptr, cfg_destory_history_list);
        std::vector<const DOOR_HISTORY_DATA_T*> table = history.Table();
        // Of a longer history, the newest entries.
        if (table.size() > kShownEntries) table.erase(table.begin(), table.end() - kShownEntries);
        const int count = static_cast<int>(table.size());
        values.Put("NumOfRecord", count);
        m_pager->RewindIfPastEnd(count);

        Columns columns("KeyCodeList", "KeyNameList", "DoorLogList", "KeyIDList", "DoorDate", "DoorTime", "KeyTypeList",
                        "StatusList");
        // Newest first.
        const std::vector<const DOOR_HISTORY_DATA_T*> newestFirst(table.rbegin(), table.rend());
        for (const DOOR_HISTORY_DATA_T* entry : m_pager->Rows(newestFirst)) {
            columns.AddRow(entry->keyCode, ShownName(entry->keyName), entry->id, entry->keyId, entry->date, entry->time,
                           entry->keyType, entry->status);
        }
        columns.PutInto(values);
        values.Put("NumRecordPage", columns.RowCount());
        values.Put("CurPage", m_pager->Page());
    }

    PerSession<Pager> m_pager;  // of each browser
    PageResult m_importResult;
};

using CDoorLogView = PlainView<27, "doorLog">;

}  // namespace

EXPORT_SERVLET(createDoorLogModel, CDoorLogModel)
EXPORT_SERVLET(createDoorLogView, CDoorLogView)
