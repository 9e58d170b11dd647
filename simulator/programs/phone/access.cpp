// The card reader and the keypad. While the pages learn a card, the reader hands it over. Else the door station
// decides, from what the access pages store and by its own clock, whether the card or code opens the door now and by
// which relays, and logs it.
#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

#include "platform/include/cfg_access.h"
#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "platform/include/util/handles.h"
#include "platform/include/util/text.h"
#include "simulator/common/peer.h"
#include "simulator/programs/phone/relays.h"

namespace {

using phone::Relays;

constexpr Address kCardLearning{Section::Door, 250};
constexpr Address kPublicCodeOn{Section::Door, 22};
constexpr Address kPublicCodeValue{Section::Door, 26};
constexpr Address kPrivatePinsOn{Section::Door, 27};

constexpr std::string_view kKeypad = "0123456789*#";
const Relays kRelayA(1);

// The key types of the access log, and its states of a door that stayed shut: one that opened has the relays that
// opened as its state, 1 for relay A, 2 for B and 4 for C.
enum KeyType { kCardKey = 0, kPrivatePin = 1, kPublicCode = 2, kUserCard = 3, kUserPin = 4 };
enum Refusal { kRefused = 0, kUnknown = -1, kNotInForce = -2, kSwitchedOff = -3, kAdminCard = -4 };

using Schedules = util::Owned<SCHEDULE_DATA_T, cfg_destroy_schedule_list>;
using Keys = util::Owned<DOOR_KEY_T, cfg_destory_doorkey_list>;
using Users = util::Owned<USER_DATA_T, cfg_destroy_user_list>;

bool g_adminCardActive = false;

// The device's local time, in the forms of the access files, and the schedules in force at it.
class Now {
public:
    Now() {
        RL_TIME_T local{};
        rl_get_parsedtime(&local);
        m_date = util::Format("%04d-%02d-%02d", local.year, local.month, local.day);
        m_time = util::Format("%02d:%02d:%02d", local.hour, local.minute, local.second);
        m_weekday = local.weekday;
    }

    const std::string& Date() const { return m_date; }
    const std::string& Time() const { return m_time; }

    // From `start` until before `end`, "HH:MM" each, past midnight when `end` comes first. Empty, they are the day's
    // start and end.
    bool IsWithin(std::string_view start, std::string_view end) const {
        start = start.empty() ? "00:00" : start;
        end = end.empty() ? "24:00" : end;
        return start <= end ? start <= m_time && m_time < end : start <= m_time || m_time < end;
    }

    // `days` as the access files write them, "12345" with 0 for Sunday; empty for every day.
    bool IsOneOf(std::string_view days) const {
        return days.empty() || days.find(static_cast<char>('0' + m_weekday)) != std::string_view::npos;
    }

    // Seven flags from Monday, each set for a day on which the key opens: with none set it opens on no day, as the
    // Cards and PINs pages show it.
    bool IsFlagged(std::span<const char, 7> days) const { return days[(m_weekday + 6) % 7] != 0; }

    // Whether the schedule of that number is in force: its dates, weekdays and hours. An unknown one never is.
    bool IsScheduled(int number) const {
        for (const SCHEDULE_DATA_T* schedule = m_schedules.get(); schedule != nullptr; schedule = schedule->next) {
            if (schedule->displayId == number) return IsInForce(*schedule);
        }
        return false;
    }

private:
    // The store keeps only sound ranges: "2026-01-01/2026-12-31" and "08:00-18:00", or empty.
    bool IsInForce(const SCHEDULE_DATA_T& schedule) const {
        const std::string_view dates = schedule.date;
        const std::string_view hours = schedule.time;
        const size_t slash = dates.find('/');
        const size_t dash = hours.find('-');
        return (dates.empty() || (dates.substr(0, slash) <= m_date && m_date <= dates.substr(slash + 1))) &&
               IsOneOf(std::string_view(schedule.weekday)) &&
               (hours.empty() || IsWithin(hours.substr(0, dash), hours.substr(dash + 1)));
    }

    std::string m_date;  // "2026-03-31"
    std::string m_time;  // "07:30:00", which compares with "07:30" as it should
    int m_weekday = 0;   // 0 is Sunday
    Schedules m_schedules{cfg_get_schedule_list_by_source(CFG_ALL_SOURCES)};
};

// Whose card or code it is, and which relays it opens now: none, when it may not open the door now, for the reason
// that `refusal` gives.
struct Holder {
    KeyType type;
    int keyId;
    std::string name;
    Relays relays;
    bool admin;  // switches the admin mode, and opens nothing
    Refusal refusal = kNotInForce;
};

// A card key or a private PIN key: its days, hours and schedules, and its door's relay, 1 to 3 for A to C (0 for A).
Relays KeyOpens(const DOOR_KEY_T& key, const Now& now) {
    const std::span schedules(std::begin(key.scheduleIds), std::ranges::find(key.scheduleIds, 0));
    const bool inForce =
        now.IsFlagged(key.days) && now.IsWithin(key.startTime, key.endTime) &&
        (schedules.empty() || std::ranges::any_of(schedules, [&](int id) { return now.IsScheduled(id); }));
    if (!inForce || key.door < 0 || key.door > 3) return {};
    return kRelayA << std::max(key.door - 1, 0);
}

// A user's ScheduleRelay, such as "1001-12;2002-3;": each schedule's number, a "-", the relays 1 to 3 that it opens
// and a ";". Empty: relay A at any time.
Relays UserOpens(const USER_DATA_T& user, const Now& now) {
    const std::string_view text = util::TextOf(user.scheduleRelay);
    if (text.empty()) return kRelayA;
    Relays relays;
    for (const std::string_view entry : util::Split(text, ';')) {
        const size_t dash = entry.find('-');
        const auto schedule = util::ParseInt(entry.substr(0, dash));
        if (dash == std::string_view::npos || !schedule || !now.IsScheduled(*schedule)) continue;
        for (const char relay : entry.substr(dash + 1)) {
            if (relay >= '1' && relay <= '3') relays.set(relay - '1');
        }
    }
    return relays;
}

std::optional<Holder> KeyHolder(const Keys& keys, const std::string& code, KeyType type, const Now& now) {
    for (const DOOR_KEY_T* key = keys.get(); key != nullptr; key = key->next) {
        if (code != key->code) continue;
        if (key->admin != 0) return Holder{type, key->id, key->name, {}, true, kAdminCard};
        const bool hasDoor = key->door >= 0 && key->door <= 3;
        return Holder{type, key->id, key->name, KeyOpens(*key, now), false, hasDoor ? kNotInForce : kRefused};
    }
    return std::nullopt;
}

std::optional<Holder> UserHolder(const std::string& code, int searchType, USER_KEY_T* USER_DATA_T::*codes, KeyType type,
                                 const Now& now) {
    const Users users(cfg_search_user(code.c_str(), searchType, 0, CFG_MAX_USERS));
    for (const USER_DATA_T* user = users.get(); user != nullptr; user = user->next) {
        for (const USER_KEY_T* key = user->*codes; key != nullptr; key = key->next) {
            if (code == key->code) return Holder{type, user->id, user->userName, UserOpens(*user, now), false};
        }
    }
    return std::nullopt;
}

std::optional<Holder> CardHolder(const std::string& code, const Now& now) {
    if (auto key = KeyHolder(Keys(cfg_get_ic_doorkey_list()), code, kCardKey, now)) return key;
    return UserHolder(code, CFG_SEARCH_CARD, &USER_DATA_T::cards, kUserCard, now);
}

// A code that is switched off opens nothing.
std::optional<Holder> CodeHolder(const std::string& code, const Now& now) {
    if (auto user = UserHolder(code, CFG_SEARCH_PIN, &USER_DATA_T::pins, kUserPin, now)) return user;
    auto key = KeyHolder(Keys(cfg_get_private_doorkey_list()), code, kPrivatePin, now);
    if (key && ReadNumber(kPrivatePinsOn) != 1) {
        key->relays.reset();
        key->refusal = kSwitchedOff;
    }
    if (key || code != ReadSetting(kPublicCodeValue)) return key;
    return Holder{kPublicCode, 0, "", ReadNumber(kPublicCodeOn) == 1 ? kRelayA : Relays(), false, kSwitchedOff};
}

// Opens the holder's relays, or not, and logs it; an unknown card or code is logged as of `unknown` type.
void Decide(const std::string& code, std::optional<Holder> (*holderOf)(const std::string&, const Now&),
            KeyType unknown) {
    const Now now;
    const Holder holder = holderOf(code, now).value_or(Holder{unknown, 0, "", {}, false, kUnknown});
    if (holder.admin) {
        g_adminCardActive = !g_adminCardActive;
        Send(Process::Web, Message::AdminCardChanged, g_adminCardActive ? 1 : 0);
    }
    phone::OpenRelays(holder.relays);

    DOOR_HISTORY_DATA_T entry{};
    entry.keyId = holder.keyId;
    entry.keyType = holder.type;
    entry.status = holder.relays.any() ? static_cast<int>(holder.relays.to_ulong()) : holder.refusal;
    util::CopyText(entry.keyName, holder.name);
    util::CopyText(entry.keyCode, code);
    util::CopyText(entry.date, now.Date());
    util::CopyText(entry.time, now.Time());
    cfg_add_ic_history(&entry);
}

// The reader gives a card's number in capitals.
const sim::Command kCard("card", [](const sim::Words& words) {
    if (words.size() != 1 || words[0].empty()) return sim::kWrongUsage;
    std::string code = words[0];
    std::ranges::transform(code, code.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ReadNumber(kCardLearning) == 1) return SendText(Process::Web, Message::CardLearned, code) == 0 ? 0 : 1;
    Decide(code, CardHolder, kCardKey);
    return 0;
});

const sim::Command kCode("code", [](const sim::Words& words) {
    if (words.size() != 1 || words[0].empty() || words[0].find_first_not_of(kKeypad) != std::string::npos)
        return sim::kWrongUsage;
    Decide(words[0], CodeHolder, kPrivatePin);
    return 0;
});

}  // namespace
