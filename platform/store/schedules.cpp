// Access schedules: the dates, weekdays and hours at which a user, a key or a relay applies.
#include <algorithm>
#include <set>

#include "platform/include/cfg_access.h"
#include "platform/include/util/text.h"
#include "platform/store/database.h"
#include "platform/store/linked_list.h"
#include "platform/store/time_texts.h"
#include "platform/store/xml_file.h"

namespace {

using store::Query;

constexpr int kMaxSchedules = 1000;
constexpr int kLocalSource = 1;
// One bit for each of the weekdays 0 to 6.
constexpr int kEveryWeekday = 0x7F;

// An id is never given twice, so that a page left open cannot delete a newcomer.
const store::Schema kSchema(R"(
    CREATE TABLE IF NOT EXISTS schedules (
        id INTEGER PRIMARY KEY AUTOINCREMENT, display_id INTEGER NOT NULL UNIQUE, name TEXT NOT NULL,
        source INTEGER NOT NULL, type INTEGER NOT NULL, date TEXT NOT NULL, weekday TEXT NOT NULL, time TEXT NOT NULL))");

// Both empty when there is no separator.
std::pair<std::string_view, std::string_view> Ends(std::string_view range, char separator) {
    // Splits at the first separator: "08:00-18:00" gives "08:00" and "18:00".
    const size_t middle = range.find(separator);
    if (middle == std::string_view::npos) return {};
    return {range.substr(0, middle), range.substr(middle + 1)};
}

// An empty date, weekday or time text is accepted and sets no limit of its kind. The two dates
// must be in order, which comparing them as text decides, but the times need not be: "22:00-06:00"
// passes.
bool IsSound(const SCHEDULE_DATA_T& schedule) {
    // Dates contain hyphens themselves, so their range is split at a slash.
    const auto [firstDay, lastDay] = Ends(schedule.date, '/');
    const auto [start, end] = Ends(schedule.time, '-');
    return schedule.displayId > 0 && schedule.source >= 0 && store::IsWeekdays(schedule.weekday) &&
           (schedule.date[0] == '\0' || (store::IsDate(firstDay) && store::IsDate(lastDay) && firstDay <= lastDay)) &&
           (schedule.time[0] == '\0' || (store::IsTimeOfDay(start) && store::IsTimeOfDay(end)));
}

// The "ID" of the file is the display id. The store's own id is not written, so a file can be
// taken to another device without carrying row numbers along.
void Fields(store::XmlFields& field, SCHEDULE_DATA_T& schedule) {
    // Set before the fields are read, so that a Source given in the file replaces it.
    if (field.IsReading()) schedule.source = kLocalSource;
    field("ID", schedule.displayId);
    field("Name", schedule.name);
    field("Source", schedule.source);
    field("Type", schedule.type);
    field("Date", schedule.date);
    field("Days", schedule.weekday);
    field("Time", schedule.time);
    if (!IsSound(schedule)) field.Reject();
}

// Only for import and export, so without a file of its own.
const store::XmlList<SCHEDULE_DATA_T> kScheduleFile("", "Schedules", {"Schedule", Fields});

// Gives nothing when the query fails, which callers can tell from an empty list.
std::optional<std::vector<SCHEDULE_DATA_T>> ReadSchedules() {
    std::vector<SCHEDULE_DATA_T> schedules;
    Query rows("SELECT id, display_id, name, source, type, date, weekday, time FROM schedules ORDER BY display_id");
    while (rows.Next()) {
        SCHEDULE_DATA_T& schedule = schedules.emplace_back();
        schedule.id = rows.Int(0);
        schedule.displayId = rows.Int(1);
        util::CopyText(schedule.name, rows.Text(2));
        schedule.source = rows.Int(3);
        schedule.type = rows.Int(4);
        util::CopyText(schedule.date, rows.Text(5));
        util::CopyText(schedule.weekday, rows.Text(6));
        util::CopyText(schedule.time, rows.Text(7));
    }
    // Next ends the loop in the same way for the last row and for an error, so only this check
    // keeps a partial list from passing as complete.
    if (rows.Failed()) return std::nullopt;
    return schedules;
}

// Pages that name schedules ask for them on every view.
std::optional<std::vector<SCHEDULE_DATA_T>> Schedules(int source) {
    static store::Remembered<std::vector<SCHEDULE_DATA_T>> remembered;
    // This is a copy, so filtering it by source below leaves the remembered list whole for the
    // next caller.
    auto schedules = remembered.Get(ReadSchedules);
    // A negative source means all sources, as it does in cfg_clear_schedule.
    if (schedules && source >= 0)
        std::erase_if(*schedules, [&](const auto& schedule) { return schedule.source != source; });
    return schedules;
}

// Turns the stored texts into the form that cards use. The card gets the display id, not the
// store's id, and a date or time without a range leaves both of its ends empty.
CARD_SCHEDULE_T ForCards(const SCHEDULE_DATA_T& schedule) {
    CARD_SCHEDULE_T card{};
    card.id = schedule.displayId;
    card.type = schedule.type;
    for (const char day : std::string_view(schedule.weekday)) {
        // Each digit sets the bit of its number: "135" gives 2 + 8 + 32 = 42.
        if (day >= '0' && day <= '6') card.weekdayMask |= 1 << (day - '0');
    }
    // No weekdays given means every weekday, so the mask becomes 127 and not 0.
    if (schedule.weekday[0] == '\0') card.weekdayMask = kEveryWeekday;
    const auto [firstDay, lastDay] = Ends(schedule.date, '/');
    const auto [start, end] = Ends(schedule.time, '-');
    util::CopyText(card.startDate, firstDay);
    util::CopyText(card.endDate, lastDay);
    util::CopyText(card.startTime, start);
    util::CopyText(card.endTime, end);
    util::CopyText(card.name, schedule.name);
    return card;
}

// Sees the rows that the open transaction has written, so the import can ask after its inserts and
// before its commit.
bool IsOverfull() {
    Query count("SELECT count(*) FROM schedules");
    return count.Next() && count.Int(0) > kMaxSchedules;
}

}  // namespace

// Null when the schedules cannot be read, and also when none has this source.
SCHEDULE_DATA_T* cfg_get_schedule_list_by_source(int source) {
    const auto schedules = Schedules(source);
    return schedules ? store::ToLinkedList(*schedules) : nullptr;
}

void cfg_destroy_schedule_list(SCHEDULE_DATA_T* list) { store::FreeLinkedList(list); }

CARD_SCHEDULE_T* cfg_get_cardschedule_list() {
    std::vector<CARD_SCHEDULE_T> cards;
    if (const auto all = Schedules(CFG_ALL_SOURCES)) std::ranges::transform(*all, std::back_inserter(cards), ForCards);
    return store::ToLinkedList(cards);
}

void cfg_destory_cardschedule_list(CARD_SCHEDULE_T* list) { store::FreeLinkedList(list); }

// Takes the store's ids, not the display ids that users see. Ids that no longer exist delete
// nothing and are no error.
int cfg_del_schedules(const int* ids, int count) {
    store::Transaction transaction;
    for (int i = 0; i < count; ++i) Query("DELETE FROM schedules WHERE id = ?", ids[i]).Run();
    return transaction.Commit() ? 0 : -1;
}

// One statement covers both cases: a negative source makes the condition true for every row.
int cfg_clear_schedule(int source) {
    return Query("DELETE FROM schedules WHERE ?1 < 0 OR source = ?1", source).Run() ? 0 : -1;
}

int cfg_export_schedule_xml(const char* path) {
    const auto schedules = Schedules(CFG_ALL_SOURCES);
    return schedules ? kScheduleFile.Export(*schedules, path) : -1;
}

// Merges the file into the stored schedules: a known display id is updated and keeps its store id,
// a new one is added, and schedules that the file does not name stay. Every failure returns before
// the commit.
int cfg_import_schedule_xml(const char* path) {
    const auto schedules = kScheduleFile.Load(path);
    if (!schedules) return -1;
    // A file that is too long by itself is refused before the database is touched.
    if (std::ssize(*schedules) > kMaxSchedules) return CFG_LIST_FULL;

    store::Transaction transaction;
    std::set<int> seen;
    for (const SCHEDULE_DATA_T& schedule : *schedules) {
        // A display id twice in one file is an error. Without this check the later one would
        // quietly overwrite the earlier through the conflict clause.
        if (!seen.insert(schedule.displayId).second) return -1;
        Query(
            "INSERT INTO schedules (display_id, name, source, type, date, weekday, time) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
            "ON CONFLICT (display_id) DO UPDATE SET (name, source, type, date, weekday, time) = (?2, ?3, ?4, ?5, ?6, "
            "?7)",
            schedule.displayId, schedule.name, schedule.source, schedule.type, schedule.date, schedule.weekday,
            schedule.time)
            .Run();
    }
    // The limit applies to the merged result. With 600 stored and 600 in the file, 300 shared ids
    // leave 900, which fits, while no shared ids would make 1200.
    if (IsOverfull()) return CFG_LIST_FULL;
    return transaction.Commit() ? 0 : -1;
}
