// The access history: who came to the door, and whether it opened. The list is its own XML file.
#include <algorithm>
#include <cstring>

#include "platform/include/cfg_access.h"
#include "platform/store/linked_list.h"
#include "platform/store/xml_file.h"

namespace {

// Maps a history entry to the elements of the XML file. The `next` pointer is left out, since it
// means something only within a list in memory.
void Fields(store::XmlFields& field, DOOR_HISTORY_DATA_T& entry) {
    field("ID", entry.id);
    field("KeyID", entry.keyId);
    field("KeyType", entry.keyType);
    field("Status", entry.status);
    field("Name", entry.keyName);
    field("Code", entry.keyCode);
    field("Date", entry.date);
    field("Time", entry.time);
}

using Entries = std::vector<DOOR_HISTORY_DATA_T>;

// Built on the first call and then shared by all the functions below, so that they work on one
// list object.
store::XmlList<DOOR_HISTORY_DATA_T>& History() {
    static store::XmlList<DOOR_HISTORY_DATA_T> list(kHistoryFile, kHistoryRoot, {"Entry", Fields});
    return list;
}

// Orders by date, then by time, then by id. The texts are compared byte by byte, so the order
// follows the clock only while they have a fixed width with the largest unit first: "08:59" comes
// before "09:00", but "9:00" would come after "10:00".
bool Earlier(const DOOR_HISTORY_DATA_T& a, const DOOR_HISTORY_DATA_T& b) {
    const int byDate = std::strcmp(a.date, b.date);
    const int byTime = std::strcmp(a.time, b.time);
    return byDate != 0 ? byDate < 0 : byTime != 0 ? byTime < 0 : a.id < b.id;
}

}  // namespace

// Null stands both for a history that cannot be read and for an empty one.
DOOR_HISTORY_DATA_T* cfg_get_ic_history_list() {
    const auto entries = History().Read();
    return entries ? store::ToLinkedList(*entries) : nullptr;
}

void cfg_destory_history_list(DOOR_HISTORY_DATA_T* list) { store::FreeLinkedList(list); }

int cfg_sort_ic_history() {
    const auto entries = History().Read();
    if (!entries) return -1;
    // A list that is already in order ends here, without a call of Change.
    if (std::ranges::is_sorted(*entries, Earlier)) return 0;
    return History().Change([](Entries& all) {
        std::ranges::stable_sort(all, Earlier);
        return 0;
    });
}

int cfg_add_ic_history(const DOOR_HISTORY_DATA_T* entry) {
    if (entry == nullptr) return -1;
    return History().Change([entry](Entries& all) {
        // The highest id is searched for because sorting goes by date and may leave it anywhere in
        // the list. The first entry of an empty list gets id 1.
        int last = 0;
        for (const auto& each : all) last = std::max(last, each.id);
        all.push_back(*entry);
        all.back().id = last + 1;
        all.back().next = nullptr;
        // Drops from the front, by position and not by date. One entry above CFG_MAX_HISTORY
        // removes exactly the first.
        if (std::ssize(all) > CFG_MAX_HISTORY) all.erase(all.begin(), all.end() - CFG_MAX_HISTORY);
        return 0;
    });
}

int cfg_del_ic_history(int id) {
    const int result = History().Change([id](Entries& all) {
        // An id that no entry has gives 1 instead of 0, which the caller below still reports as
        // success; only a negative result is a failure.
        return std::erase_if(all, [id](const DOOR_HISTORY_DATA_T& entry) { return entry.id == id; }) > 0 ? 0 : 1;
    });
    return result >= 0 ? 0 : -1;
}

int cfg_clear_ic_history() { return History().Replace({}); }

int cfg_check_ic_history_xml(const char* path) {
    const auto entries = path != nullptr ? History().Load(path) : std::nullopt;
    return entries && std::ssize(*entries) <= CFG_MAX_HISTORY ? 0 : -1;
}
