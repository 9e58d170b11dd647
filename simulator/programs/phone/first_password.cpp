// After a factory reset every page asks for a new password, until there is one.
#include "platform/store/saved_settings.h"
#include "simulator/common/peer.h"

namespace {

const sim::OnTick kLowerFlag([] {
    constexpr Address kPassword = setting::kFirstWebAccount + 1;
    static const std::string firstPassword = store::Defaults()[kPassword];
    if (ReadNumber(setting::kFactoryResetFlag) == 0 || ReadSetting(kPassword) == firstPassword) return;
    WriteNumber(setting::kFactoryResetFlag, 0);
    SaveSection(setting::kFactoryResetFlag.section);
});

}  // namespace
