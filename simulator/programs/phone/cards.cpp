// The card reader: while the web pages learn a card it hands the card over, else it lets the card's holder in, or
// not, and logs it.
#include <ctime>

#include "platform/include/cfg_access.h"
#include "platform/include/settings.h"
#include "platform/include/util/text.h"
#include "simulator/common/peer.h"

namespace {

constexpr Address kCardLearning{Section::Door, 250};

// The key types and states of the access log.
enum KeyType { kCardKey = 0, kUserCard = 3 };
enum Status { kRefused = 0, kOpened = 1 };

bool g_adminCardActive = false;

void Log(const std::string& code, const std::string& name, int keyId, KeyType type, Status status) {
    DOOR_HISTORY_DATA_T entry{};
    entry.keyId = keyId;
    entry.keyType = type;
    entry.status = status;
    util::CopyText(entry.keyName, name);
    util::CopyText(entry.keyCode, code);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(entry.date, sizeof entry.date, "%Y-%m-%d", &local);
    std::strftime(entry.time, sizeof entry.time, "%H:%M:%S", &local);
    cfg_add_ic_history(&entry);
}

// A card key of that code, or a user with that card.
bool LetIn(const std::string& code) {
    DOOR_KEY_T* keys = cfg_get_ic_doorkey_list();
    bool found = false;
    for (const DOOR_KEY_T* key = keys; key != nullptr && !found; key = key->next) {
        if (code != key->code) continue;
        found = true;
        if (key->admin != 0) {
            g_adminCardActive = !g_adminCardActive;
            Send(Process::Web, Message::AdminCardChanged, g_adminCardActive ? 1 : 0);
        }
        Log(code, key->name, key->id, kCardKey, kOpened);
    }
    cfg_destory_doorkey_list(keys);
    if (found) return true;

    USER_DATA_T* users = cfg_search_user(code.c_str(), CFG_SEARCH_CARD, 0, CFG_MAX_USERS);
    for (const USER_DATA_T* user = users; user != nullptr && !found; user = user->next) {
        for (const USER_KEY_T* card = user->cards; card != nullptr && !found; card = card->next) {
            if (code != card->code) continue;
            found = true;
            Log(code, user->userName, user->id, kUserCard, kOpened);
        }
    }
    cfg_destroy_user_list(users);
    return found;
}

const sim::Command kCard("card", [](const sim::Words& words) {
    if (words.size() != 1 || words[0].empty()) return sim::kWrongUsage;
    const std::string& code = words[0];
    if (ReadNumber(kCardLearning) == 1) return SendText(Process::Web, Message::CardLearned, code) == 0 ? 0 : 1;
    if (!LetIn(code)) Log(code, "", 0, kCardKey, kRefused);
    return 0;
});

}  // namespace
