// The call log: the device's call history, fifteen calls a page, all of them or those of one kind.
#include <array>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "platform/include/cfg_directory.h"

namespace {

constexpr int kKinds = 5;  // 0 stands for all calls
constexpr Address kLanAddress{Section::Status, 21};

struct PageCallLog {
    int id;
    int type;
    std::string date;
    std::string time;
    std::string localIdentity;
    std::string number;
    std::string name;
};

class CPhoneCallLogModel : public CModelBase {
public:
    CPhoneCallLogModel() : CModelBase(15) {}

    int GetCfgData(PageValueMap& values) override {
        GetLogData();
        GetHiddenLogData(values);
        return CModelBase::GetCfgData(values);
    }

    // The shown page's rows again, for a page that keeps itself up to date.
    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divCallLog") {
            GetLogData();
            GetHiddenLogData(values);
        }
        return result::kOk;
    }

    int SetCfgData(std::string& body) override {
        rl_log_debug("phone call log enter set cfg data");
        bool deleted = false;
        bool failed = false;
        // Other processes hear of a deletion that was stored.
        const auto deleting = [&](int stored) { (stored == 0 ? deleted : failed) = true; };
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cCurPage") {
                // A page before the first has no calls to show.
                if (const int page = util::ToInt(value); page >= 0) m_pager->TurnTo(page);
            } else if (name == "cCurGroup") {
                if (const int kind = util::ToInt(value); kind >= 0 && kind < kKinds) m_curType = kind;
            } else if (name == "cLogDelete") {
                rl_log_debug("delete log type=%d", *m_curType);
                if (value == "PageAllLogs") {
                    deleting(cfg_del_all_history(m_curType));
                } else {
                    for (const int id : PostedIds(value)) deleting(cfg_del_history(id));
                }
            }
        }
        if (deleted) {
            BroadcastSection(Section::CallHistory);
            rl_log_debug("CPhoneCallLogModel save and broadcast success");
        }
        return failed ? result::kFailed : result::kOk;
    }

private:
    void GetLogData() {
        for (auto& list : m_lists) list.clear();
        const StoreList calls(cfg_get_history_summary(0), cfg_destory_history_summary);
        const std::string lanAddress = ReadSetting(kLanAddress);
        for (const HISTORY_SUMMARY_T& call : calls) {
            if (call.type < 0 || call.type >= kKinds) {
                rl_log_err("call history type wrong! It should not happen! ");
                continue;
            }
            // Without a local host the call was a direct one, to or from an address rather than an account.
            const bool direct = call.localHost[0] == '\0';
            PageCallLog row{call.id, call.type, call.date, call.time, "", "", call.name};
            row.localIdentity = util::Format("%s@%s", direct ? lanAddress.c_str() : call.localUser,
                                             direct ? lanAddress.c_str() : call.localHost);
            row.number = util::Format("%s@%s", call.remoteUser, direct ? call.remoteUser : call.remoteHost);
            m_lists[0].push_back(row);
            if (call.type > 0) m_lists[static_cast<size_t>(call.type)].push_back(std::move(row));
        }
        m_entryCount = static_cast<int>(m_lists[static_cast<size_t>(*m_curType)].size());
    }

    void GetHiddenLogData(PageValueMap& values) {
        if (m_pager->Page() * m_pager->RowsPerPage() >= m_entryCount) {
            rl_log_err("page index too big, not so many logs, it should not happen");
            m_pager->TurnTo(0);
        }
        Columns columns("CallLogId", "CallLogType", "CallLogDate", "CallLogTime", "CallLogWeek", "CallLogLocalIdentity",
                        "CallLogNumber", "CallLogName");
        for (const PageCallLog& row : m_pager->Rows(m_lists[static_cast<size_t>(*m_curType)])) {
            columns.AddRow(row.id, row.type, row.date, row.time, "", row.localIdentity, row.number, row.name);
        }
        columns.PutInto(values);
        values.Put("CurPage", m_pager->Page());
        values.Put("CurGroup", *m_curType);
        values.Put("CallLogCurNum", columns.RowCount());
        values.Put("CallLogCurPageNum", m_pager->PageCount(m_entryCount));
        values.Put("CallLogCount", m_entryCount);  // for the page's "in all"
    }

    PerSession<int> m_curType;
    int m_entryCount = 0;
    PerSession<Pager> m_pager{Pager(15)};  // of each browser
    std::array<std::vector<PageCallLog>, kKinds> m_lists;
};

using CPhoneCallLogView = PlainView<15, "phoneCallLog">;

}  // namespace

EXPORT_SERVLET(createPhoneCallLogModel, CPhoneCallLogModel)
EXPORT_SERVLET(createPhoneCallLogView, CPhoneCallLogView)
