// Card keys and private PIN keys: each list is its own XML file.
#include <algorithm>
#include <map>
#include <ranges>
#include <set>

#include "platform/include/cfg_access.h"
#include "platform/include/util/text.h"
#include "platform/store/linked_list.h"
#include "platform/store/time_texts.h"
#include "platform/store/xml_file.h"

namespace {

constexpr int kDays = 7;
constexpr int kScheduleIds = 32;

// The days as "1234560", Monday first, which is how pages show them too.
std::string DaysText(const DOOR_KEY_T& key) {
    std::string days;
    for (int day = 0; day < kDays; ++day) {
        if (key.days[day] != 0) days += static_cast<char>('0' + (day + 1) % kDays);
    }
    return days;
}

bool ReadDays(DOOR_KEY_T& key, std::string_view days) {
    if (!store::IsWeekdays(days)) return false;
    std::ranges::fill(key.days, 0);
    for (const char day : days) key.days[(day - '0' + kDays - 1) % kDays] = 1;
    return true;
}

std::string ScheduleText(const DOOR_KEY_T& key) {
    std::string ids;
    for (const int id : key.scheduleIds) {
        if (id == 0) break;
        ids += (ids.empty() ? "" : "/") + std::to_string(id);
    }
    return ids;
}

bool ReadSchedules(DOOR_KEY_T& key, std::string_view text) {
    std::ranges::fill(key.scheduleIds, 0);
    if (text.empty()) return true;
    const auto ids = util::Split(text, '/');
    if (ids.size() > kScheduleIds) return false;
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto id = util::ParseInt(ids[i]);
        if (!id || *id <= 0) return false;
        key.scheduleIds[i] = *id;
    }
    return true;
}

void Fields(store::XmlFields& field, DOOR_KEY_T& key) {
    field("ID", key.id);
    field("Admin", key.admin);
    field("Name", key.name);
    field("Code", key.code);
    field("Door", key.door);
    field("Start", key.startTime);
    field("End", key.endTime);
    field("Tags", key.tags);
    field("Frequency", key.frequency);
    field("Type", key.type);
    field("WebRelay", key.webRelay);
    field("Floor", key.floor);

    std::string days = DaysText(key);
    std::string schedules = ScheduleText(key);
    field("Days", days);
    field("Schedules", schedules);
    if (!field.IsReading()) return;
    const auto isTime = [](const char* time) { return time[0] == '\0' || store::IsTimeOfDay(time); };
    if (key.code[0] == '\0' || key.id < 0 || !isTime(key.startTime) || !isTime(key.endTime) || !ReadDays(key, days) ||
        !ReadSchedules(key, schedules)) {
        field.Reject();
    }
}

// Card numbers in capitals, as the reader gives them, in whatever case a file holds them: so a card key of the same
// number in small letters is the same key, and opens the door.
void CardFields(store::XmlFields& field, DOOR_KEY_T& key) {
    Fields(field, key);
    if (field.IsReading()) util::ToUpperCase(key.code);
}

using KeyList = store::XmlList<DOOR_KEY_T>;
using Keys = std::vector<DOOR_KEY_T>;

KeyList& CardKeys() {
    static KeyList list(kCardKeyFile, kCardKeyRoot, {"Key", CardFields});
    return list;
}

KeyList& PrivateKeys() {
    static KeyList list(kPrivateKeyFile, kPrivateKeyRoot, {"Key", Fields});
    return list;
}

DOOR_KEY_T* ListOf(KeyList& list) {
    const auto keys = list.Read();
    return keys ? store::ToLinkedList(*keys) : nullptr;
}

const auto kById = [](const DOOR_KEY_T& a, const DOOR_KEY_T& b) { return a.id < b.id; };

int Delete(KeyList& list, int id) {
    // Nothing to delete leaves the file untouched.
    const int result = list.Change([id](Keys& keys) {
        return std::erase_if(keys, [id](const DOOR_KEY_T& key) { return key.id == id; }) > 0 ? 0 : 1;
    });
    return result >= 0 ? 0 : -1;
}

int Export(KeyList& list, const char* path) {
    const auto keys = list.Read();
    return keys && path != nullptr ? list.Export(*keys, path) : -1;
}

int Import(KeyList& list, const char* path) {
    const auto imported = path != nullptr ? list.Load(path) : std::nullopt;
    if (!imported) return -1;
    const int result = list.Change([&](Keys& keys) {
        std::map<std::string, size_t, std::less<>> byCode;
        for (size_t i = 0; i < keys.size(); ++i) byCode.emplace(std::string(keys[i].code), i);
        int nextId = 0;
        for (const DOOR_KEY_T& key : keys) nextId = std::max(nextId, key.id);
        for (const DOOR_KEY_T& key : *imported) nextId = std::max(nextId, key.id);
        for (DOOR_KEY_T key : *imported) {
            const auto same = byCode.find(key.code);
            if (same != byCode.end()) {
                if (key.id == 0) key.id = keys[same->second].id;
                keys[same->second] = key;
            } else {
                keys.push_back(key);
                byCode.emplace(std::string(keys.back().code), keys.size() - 1);
            }
        }
        // A key without an id, or with one that another key already has, gets a new one.
        std::set<int> seen;
        for (DOOR_KEY_T& key : keys) {
            if (key.id == 0 || !seen.insert(key.id).second) key.id = ++nextId;
        }
        if (std::ssize(keys) > CFG_MAX_DOOR_KEYS) return static_cast<int>(CFG_KEY_LIST_FULL);
        std::ranges::stable_sort(keys, kById);
        return 0;
    });
    return result == 0 ? static_cast<int>(imported->size()) : result;
}

// A list holds at most CFG_MAX_DOOR_KEYS keys, so that a longer file cannot be one.
int Check(KeyList& list, const char* path) {
    const auto keys = path != nullptr ? list.Load(path) : std::nullopt;
    return keys && std::ssize(*keys) <= CFG_MAX_DOOR_KEYS ? 0 : -1;
}

}  // namespace

DOOR_KEY_T* cfg_get_ic_doorkey_list() { return ListOf(CardKeys()); }
DOOR_KEY_T* cfg_get_private_doorkey_list() { return ListOf(PrivateKeys()); }
void cfg_destory_doorkey_list(DOOR_KEY_T* list) { store::FreeLinkedList(list); }

int cfg_sort_ic_doorkey() {
    const auto keys = CardKeys().Read();
    if (!keys) return -1;
    if (std::ranges::is_sorted(*keys, kById)) return 0;
    return CardKeys().Change([](Keys& all) {
        std::ranges::stable_sort(all, kById);
        return 0;
    });
}

int cfg_del_ic_doorkey(int id) { return Delete(CardKeys(), id); }
int cfg_del_private_doorkey(int id) { return Delete(PrivateKeys(), id); }
int cfg_clear_ic_doorkey() { return CardKeys().Replace({}); }
int cfg_clear_private_doorkey() { return PrivateKeys().Replace({}); }

int cfg_export_ic_doorkey_xml(const char* path) { return Export(CardKeys(), path); }
int cfg_export_private_doorkey_xml(const char* path) { return Export(PrivateKeys(), path); }
int cfg_import_ic_doorkey_xml(const char* path) { return Import(CardKeys(), path); }
int cfg_import_private_doorkey_xml(const char* path) { return Import(PrivateKeys(), path); }
int cfg_check_ic_doorkey_xml(const char* path) { return Check(CardKeys(), path); }
int cfg_check_private_doorkey_xml(const char* path) { return Check(PrivateKeys(), path); }
