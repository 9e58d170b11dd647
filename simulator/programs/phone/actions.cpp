// Action requests, which the web process forwards and then waits for.
#include <cstring>
#include <map>

#include "platform/include/settings.h"
#include "platform/include/util/text.h"
#include "simulator/common/peer.h"
#include "simulator/programs/phone/relays.h"

namespace {

// Opening the door by a web request: its switch, user, password and relay.
constexpr Address kOpenByWeb{Section::Door, 175};
constexpr Address kOpenByWebUser{Section::Door, 177};
constexpr Address kOpenByWebPassword{Section::Door, 178};
constexpr Address kOpenByWebRelay{Section::Door, 179};  // A is 0

// What a door-opening request gets.
enum OpenDoorResult { kOpened = 0, kWrongPassword = -1, kWrongParameters = -2, kNotEnabled = -3 };

// Splits each pair at its first "=", so "a=b=c" gives "a" the value "b=c". A pair without "=" is
// dropped, and of two with the same name the first counts.
std::map<std::string, std::string, std::less<>> PairsOf(std::string_view query) {
    std::map<std::string, std::string, std::less<>> pairs;
    for (const std::string_view pair : util::Split(query, '&')) {
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos) pairs.emplace(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return pairs;
}

// The order of the checks decides the answer: while the switch is off it is kNotEnabled, whatever
// the request holds, and a missing name or password is told apart from a wrong one.
int OpenDoor(const std::map<std::string, std::string, std::less<>>& pairs) {
    if (ReadNumber(kOpenByWeb) != 1) return kNotEnabled;
    const auto user = pairs.find("UserName");
    const auto password = pairs.find("Password");
    if (user == pairs.end() || password == pairs.end()) return kWrongParameters;
    if (user->second != ReadSetting(kOpenByWebUser) || password->second != ReadSetting(kOpenByWebPassword))
        return kWrongPassword;
    const int relay = ReadNumber(kOpenByWebRelay);
    // The range is checked first because set throws for a position outside the set. Positions
    // count from 0 as the setting does, so 2 opens relay C.
    if (relay >= 0 && relay < std::ssize(phone::Relays())) phone::OpenRelays(phone::Relays().set(relay));
    return kOpened;
}

const sim::OnMessage kAction(Message::ActionRequest, [](const IPC_MSG& request) {
    // The text may fill the whole buffer without a closing null, so its length is bounded.
    const auto pairs = PairsOf({request.data, strnlen(request.data, sizeof request.data)});
    if (const auto action = pairs.find("action"); action != pairs.end() && action->second == "OpenDoor") {
        Send(Process::Web, Message::ActionAnswer, OpenDoor(pairs));
        return;
    }
    Send(Process::Web, Message::ActionAnswer, GetDeviceStatus() == DeviceStatus::Talking ? 1 : 0);
});

}  // namespace
