// The log-in page, whose values the request road puts in, and the phone-in-use page, which answers every save and
// upload and every request that the device status holds back.
#include <utility>

#include "framework/messages/msg_action.h"
#include "framework/pages/page.h"
#include "framework/sessions/session_manager.h"

namespace {

enum class PhoneUsing { Nothing, Call, Upgrading, UpgradeFailed, Provisioning, Result };

PhoneUsing DuringCall() {
    const CHttpSession* session = CurrentSession();
    if (session == nullptr || session->GetReqPhoneSts() == DeviceStatus::Talking) return PhoneUsing::Call;
    rl_log_debug("CPhoneUsingModel the last req phone status binded together=%d",
                 static_cast<int>(session->GetReqPhoneSts()));
    return PhoneUsing::Result;
}

PhoneUsing WhatToReport(DeviceStatus status) {
    if (status == DeviceStatus::Talking) return DuringCall();
    if (IsUpgrading(status)) return PhoneUsing::Upgrading;
    if (status == DeviceStatus::UpgradeFailed) return PhoneUsing::UpgradeFailed;
    if (status == DeviceStatus::Provisioning) return PhoneUsing::Provisioning;
    return std::exchange(CIPCMsgAction::GetInstance()->m_submitDone, false) ? PhoneUsing::Result : PhoneUsing::Nothing;
}

class CPhoneUsingModel : public CModelBase {
public:
    CPhoneUsingModel() : CModelBase(21) {}

    int GetCfgData(PageValueMap& values) override {
        const DeviceStatus status = GetDeviceStatus();
        rl_log_debug("phone status = %d", static_cast<int>(status));
        const int upgradeCheck = static_cast<int>(CIPCMsgAction::s_iUpgradeCheck.load());
        values.Put("PhoneUsing", static_cast<int>(WhatToReport(status)));
        values.Put("PhoneUpgradeFaildReason", upgradeCheck);
        rl_log_info("%s phone multi using page reason is %d", __func__, upgradeCheck);
        return result::kOk;
    }
};

using CLoginView = PlainView<20, "login">;
using CTalkingView = PlainView<21, "talking">;

}  // namespace

EXPORT_SERVLET(createLoginView, CLoginView)
EXPORT_SERVLET(createTalkingView, CTalkingView)
EXPORT_SERVLET(createPhoneUsingModel, CPhoneUsingModel)
