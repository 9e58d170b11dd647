// Registration of the SIP accounts: an active account with a server registers at once, as with a server that always
// accepts.
#include "platform/include/settings.h"
#include "simulator/common/peer.h"

namespace {

constexpr int kActiveKey = 1;
constexpr int kFirstServerKey = 16;
constexpr int kRegistered = 2;
constexpr int kUnregistered = 0;

void Register(int account) {
    const Section section = AccountSection(account);
    const bool registers =
        ReadSetting({section, kActiveKey}) == "1" && !ReadSetting({section, kFirstServerKey}).empty();
    WriteNumber(setting::kRegistrationState + account, registers ? kRegistered : kUnregistered);
}

const sim::OnStart kAtStart([] {
    for (int account = 0; account < kSipAccounts; ++account) Register(account);
});

const sim::OnMessage kOnChange(Message::SectionChanged, [](const IPC_MSG& message) {
    if (message.param1 >= 0 && message.param1 < kSipAccounts) Register(message.param1);
});

}  // namespace
