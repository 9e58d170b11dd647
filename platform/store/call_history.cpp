// The calls that the door station made and took.
#include <vector>

#include "platform/include/cfg_directory.h"
#include "platform/include/rl.h"
#include "platform/include/util/text.h"
#include "platform/store/database.h"
#include "platform/store/linked_list.h"

namespace {

using store::Query;

constexpr int kMaxCalls = 500;

// An id is never given twice, so that a page left open cannot delete a newer call.
const store::Schema kSchema(R"(
    CREATE TABLE IF NOT EXISTS calls (
        id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER NOT NULL, date TEXT NOT NULL, time TEXT NOT NULL,
        local_user TEXT NOT NULL, local_host TEXT NOT NULL, remote_user TEXT NOT NULL, remote_host TEXT NOT NULL,
        name TEXT NOT NULL))");

}  // namespace

HISTORY_SUMMARY_T* cfg_get_history_summary(int /*reserved*/) {
    std::vector<HISTORY_SUMMARY_T> calls;
    Query rows(
        "SELECT id, type, date, time, local_user, local_host, remote_user, remote_host, name FROM calls "
        "ORDER BY id DESC");
    while (rows.Next()) {
        HISTORY_SUMMARY_T& call = calls.emplace_back();
        call.id = rows.Int(0);
        call.type = rows.Int(1);
        util::CopyText(call.date, rows.Text(2));
        util::CopyText(call.time, rows.Text(3));
        util::CopyText(call.localUser, rows.Text(4));
        util::CopyText(call.localHost, rows.Text(5));
        util::CopyText(call.remoteUser, rows.Text(6));
        util::CopyText(call.remoteHost, rows.Text(7));
        util::CopyText(call.name, rows.Text(8));
    }
    return rows.Failed() ? nullptr : store::ToLinkedList(calls);
}

void cfg_destory_history_summary(HISTORY_SUMMARY_T* list) { store::FreeLinkedList(list); }

int cfg_add_history(const HISTORY_SUMMARY_T* call) {
    if (call == nullptr) return -1;
    RL_TIME_T now{};
    rl_get_parsedtime(&now);
    const std::string date = util::Format("%04d-%02d-%02d", now.year, now.month, now.day);
    const std::string time = util::Format("%02d:%02d:%02d", now.hour, now.minute, now.second);
    store::Transaction transaction;
    Query(
        "INSERT INTO calls (type, date, time, local_user, local_host, remote_user, remote_host, name) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        call->type, date, time, util::TextOf(call->localUser), util::TextOf(call->localHost),
        util::TextOf(call->remoteUser), util::TextOf(call->remoteHost), util::TextOf(call->name))
        .Run();
    Query("DELETE FROM calls WHERE id NOT IN (SELECT id FROM calls ORDER BY id DESC LIMIT ?)", kMaxCalls).Run();
    return transaction.Commit() ? 0 : -1;
}

int cfg_del_history(int id) { return Query("DELETE FROM calls WHERE id = ?", id).Run() ? 0 : -1; }

int cfg_del_all_history(int type) { return Query("DELETE FROM calls WHERE ?1 = 0 OR type = ?1", type).Run() ? 0 : -1; }
