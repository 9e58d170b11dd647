// A caller at the door station: "call NUMBER NAME" answers a call, and "hangup" ends it and logs it. A NUMBER of
// "user@host" came through a server; a plain one was dialled directly to the door station's address.
#include <optional>

#include "platform/include/cfg_directory.h"
#include "platform/include/settings.h"
#include "platform/include/util/text.h"
#include "simulator/common/peer.h"

namespace {

constexpr Address kLanAddress{Section::Status, 21};
constexpr Address kAccountUser{Section::Account0, 4};

std::optional<HISTORY_SUMMARY_T> g_call;

const sim::Command kCall("call", [](const sim::Words& words) {
    if (words.size() < 2 || words[0].empty()) return sim::kWrongUsage;
    if (g_call) return 1;
    std::string name = words[1];
    for (size_t i = 2; i < words.size(); ++i) name += ' ' + words[i];

    HISTORY_SUMMARY_T& call = g_call.emplace();
    call.type = CALL_RECEIVED;
    const size_t at = words[0].find('@');
    util::CopyText(call.remoteUser, std::string_view(words[0]).substr(0, at));
    util::CopyText(call.name, name);
    if (at != std::string::npos) {
        util::CopyText(call.remoteHost, std::string_view(words[0]).substr(at + 1));
        util::CopyText(call.localUser, ReadSetting(kAccountUser));
        util::CopyText(call.localHost, ReadSetting(kLanAddress));
    }
    SetDeviceStatus(DeviceStatus::Talking);
    BroadcastSection(Section::Status);
    return 0;
});

const sim::Command kHangUp("hangup", [](const sim::Words& words) {
    if (!words.empty()) return sim::kWrongUsage;
    if (!g_call) return 1;
    const int logged = cfg_add_history(&*g_call);
    g_call.reset();
    SetDeviceStatus(DeviceStatus::Free);
    BroadcastSection(Section::Status);
    BroadcastSection(Section::CallHistory);
    return logged == 0 ? 0 : 1;
});

}  // namespace
