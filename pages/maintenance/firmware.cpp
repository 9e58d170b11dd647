// Firmware upgrade, reboot and factory reset. The image itself travels by the framework's firmware road: this page
// prepares the device for it and answers the polls that follow it.
#include <thread>

#include "framework/messages/msg_action.h"
#include "framework/pages/page.h"
#include "framework/servlets/roles.h"
#include "framework/timing.h"
#include "framework/uploads/upgrader.h"
#include "framework/uploads/upload_watchdog.h"
#include "platform/include/devctrl.h"

namespace {

constexpr const char* kUpgradeFlagFile = "/tmp/PhoneInUpgrade.flag";
constexpr const char* kKillAppsScript = "/app/scripts/killapps_nofcgi.sh";
constexpr auto kPauseBeforePreparing = std::chrono::milliseconds(300);

// Nothing has been stopped: the image would not fit.
constexpr const char* kNoRoom = "-5";

// What StartUpgrade_Div says when the device status stands in the way.
const char* RefusalOf(int status) {
    switch (static_cast<DeviceStatus>(status)) {
        case DeviceStatus::Talking: return "-1";
        case DeviceStatus::Provisioning: return "-2";
        case DeviceStatus::UpgradingByItself:
        case DeviceStatus::UpgradingFromWeb: return "-3";
        default: return "-4";
    }
}

int RebootCheckOf(int result) {
    CIPCMsgAction::s_iRebootCheck = result == 0 ? RebootCheck::UnderWay : RebootCheck::Failed;
    return result;
}

class CUpgradeBModel : public CModelBase, public StatusPollTarget {
public:
    CUpgradeBModel() : CModelBase(17) {}

    int SetCfgData(std::string& /*body*/) override { return result::kOk; }

    int GetCfgData(PageValueMap& values) override {
        values.Put("UpgradeStatus", static_cast<int>(CIPCMsgAction::s_iUpgradeCheck.load()));
        values.Put("CfgUpgradeStatus", ReadNumber(setting::kDeviceStatus));
        values.Put("FirmwareVersion", ReadSetting(setting::kFirmwareVersion));
        values.Put("HardwareVersion", ReadSetting(setting::kHardwareVersion));
        return CModelBase::GetCfgData(values);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        int result = result::kOk;
        if (divName == "divUpgradeStatus" || divName.empty()) {
            values.Put("Status_Div", static_cast<int>(CIPCMsgAction::s_iUpgradeCheck.load()));
        }
        if (divName == "divStartUpgrade") result = StartUpgrade(values);
        if (divName == "divReboot") {
            CIPCMsgAction::s_iRebootCheck = RebootCheck::UnderWay;
            values.Put("RebootStatus_Div", RebootCheckOf(devctrl_reboot_safe()));
        }
        if (divName == "divResetFactory") {
            CIPCMsgAction::s_iRebootCheck = RebootCheck::UnderWay;
            values.Put("RebootStatus_Div", RebootCheckOf(cfg_reset_to_factory()));
        }
        if (divName == "divRebootStatus") {
            values.Put("RebootStatus_Div", static_cast<int>(CIPCMsgAction::s_iRebootCheck.load()));
        }
        if (divName == "divCheckPhoneStatus") values.Put("CheckPhoneStatus_Div", ReadNumber(setting::kDeviceStatus));
        return result;
    }

private:
    static int Refuse(PageValueMap& values, int status) {
        rl_log_err("CModelBase::%s phone is talking/upgrading now!", "SetStartUpgradeSts");
        values.Put("StartUpgrade_Div", RefusalOf(status));
        return result::kOk;
    }

    // Stops the rest of the device, so that the image has the memory, and starts watching for its upload.
    static int StartUpgrade(PageValueMap& values) {
        const timeval start = GetTimeNow();
        const int status = ReadNumber(setting::kDeviceStatus);
        if (static_cast<DeviceStatus>(status) == DeviceStatus::Talking) return Refuse(values, status);
        // Either outcome needs the upgrader's memory: the image goes there, and so does the word that there is none.
        // Taken before anything stops, as is the spool's room, so that a full disk stops nothing.
        if (fcgiCom::GetShmAddr() != 0 || !SpoolHasRoomForImage()) {
            rl_log_err("CModelBase::%s no room for the firmware image", "SetStartUpgradeSts");
            values.Put("StartUpgrade_Div", kNoRoom);
            return result::kOk;
        }
        if (const int refused = SetDeviceStatus(DeviceStatus::UpgradingFromWeb); refused != 0) {
            return Refuse(values, refused);
        }
        Broadcast(Message::ReleaseResources);

        if (!StartUploadWatchdog()) {
            rl_log_emerg("upload checking thread create failed");
            // Nothing would ever end an upgrade that never started.
            WriteNumber(setting::kDeviceStatus, status);
            return result::kFailed;
        }
        std::this_thread::sleep_for(kPauseBeforePreparing);
        {
            const StatusLock lock;
            CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::Prepared;
        }
        rl_system_ex(("touch " + std::string(kUpgradeFlagFile)).c_str(), 5, 2);
        const int stopped = rl_system_ex(("sh " + std::string(kKillAppsScript)).c_str(), 25, 3);
        if (stopped == 0) {
            rl_log_debug("prepare upgrade took %f ms", GetDiffTime(start));
            values.Put("StartUpgrade_Div", "0");
            return result::kOk;
        }
        rl_log_err("%s kill process script failed enter", "ProcKillFailed");
        fcgiCom::ProcessFailedOfUpgrade();
        values.Put("StartUpgrade_Div", "-1");
        rl_log_err("%s kill process script failed leave", "ProcKillFailed");
        return result::kFailed;
    }
};

class CUpgradeBView : public CHttpViewBase {
public:
    CUpgradeBView() : CHttpViewBase(17, "upgradeB") {}

    // A failed reboot is told by one reply only.
    int ResponseDivCont(PageValueMap& values) override {
        CHttpViewBase::ResponseDivCont(values);
        if (CIPCMsgAction::s_iRebootCheck == RebootCheck::Failed) CIPCMsgAction::s_iRebootCheck = RebootCheck::Idle;
        return 0;
    }
};

}  // namespace

EXPORT_SERVLET(createUpgradeBModel, CUpgradeBModel)
EXPORT_SERVLET(createUpgradeBView, CUpgradeBView)
