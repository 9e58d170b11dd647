// Advanced hardware settings: sensors, Wiegand, the display's texts, the 12 V output, remote debugging, and the level
// of echo suppression, which lives in the audio engine's profile rather than in the store.
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "framework/pages/page.h"
#include "platform/include/devctrl.h"
#include "platform/include/profile.h"

namespace {

// Names without an address are shown empty and never stored.
constexpr PageItem kItems[] = {
    {"Tamper_Enable", {Section::Door, 2}},
    {"Photoresistor", {Section::Door, 7}},  // light sensor thresholds
    {"MinPhotoresistor", {Section::Door, 8}},
    {"GravityThreshold", {Section::Door, 9}},
    {"HardwareVersion", setting::kHardwareVersion},
    {"BuildingNo"},
    {"AreaNo"},
    {"UnitNo"},
    {"FloorNo"},
    {"RoomNo"},
    {"SyncCode"},
    {"DeviceNo"},
    {"ServerIP"},
    {"WiegandType", {Section::Door, 300}},
    {"WiegandMode", {Section::Device, 1041}},  // not the Wiegand page's mode
    {"LedBlinkTime"},
    {"GreetMsg", {Section::Device, 1039}},
    {"GreetEnable", {Section::Device, 1040}},
    {"AccountStatusEnable", {Section::Device, 1047}},
    {"LCDIdleMode"},
    {"LCDIdleBuildText"},
    {"DoorOpenSucMsg", {Section::Device, 1045}},
    {"DoorOpenFaiMsg", {Section::Device, 1046}},
    {"LCDIdleApartmentText"},
    {"ActionHeartTimeout", {Section::Door, 298}},
    {"ActionPropAlertOpen", {Section::Door, 299}},
    {"RfidDisplayMode", {Section::Door, 266}},
    {"IDCardDisplayMode", {Section::Door, 267}},
    {"WiegandDisplayMode", {Section::Door, 268}},
    {"Output12vPowerEnable", {Section::Door, 12}},
    {"LcdShowContacts", {Section::Door, 15}},
    {"ShowLcdContents", {Section::Door, 16}},
    {"LcdContents", {Section::Door, 17}},
    {"RemoteDebugServerIP", {Section::Door, 271}, Kind::Host},
    {"RemoteDebugServerPort", {Section::Door, 272}, Kind::Port},
    {"RemoteDebugServerStatus", {Section::Status, 131}},
    {"RemoteDebugServerEnable", {Section::Door, 270}},
};

// The echo suppression level: a fraction in the profile, thousandths on the page.
constexpr const char* kProfile = "/config/webrtc_profile.ini";
constexpr const char* kProfileSection = "AEC";
constexpr const char* kProfileKey = "set_safe_suppression_value";
constexpr const char* kDefaultLevel = "0.9";
constexpr double kThousandths = 1000.0;
constexpr double kSameLevel = 0.000001;

double StoredLevel() {
    char text[10] = {};
    read_profile_string(kProfileSection, kProfileKey, text, sizeof text, kDefaultLevel, kProfile);
    return std::atof(text);
}

// Each of these tells the phone process as soon as it is posted, stored or not.
constexpr std::string_view kSensorNames[] = {"cGravityThreshold", "cTamper_Enable", "cWiegandType", "cLedBlinkTime"};
constexpr std::string_view kLightSensorNames[] = {"cPhotoresistor", "cMinPhotoresistor"};
constexpr std::string_view kWiegandNames[] = {"cWiegandType", "cWiegandMode"};
constexpr std::string_view kRemoteDebugNames[] = {"cRemoteDebugServerIP", "cRemoteDebugServerPort",
                                                  "cRemoteDebugServerEnable"};

bool IsAmong(const auto& names, std::string_view name) { return std::ranges::find(names, name) != std::end(names); }

class CAECLevelModel : public CModelBase {
public:
    CAECLevelModel() : CModelBase(24, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("AECLevel", static_cast<int>(StoredLevel() * kThousandths));
        SetResultCodeOfPage("ImportLangJS", m_pageResult, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        for (const auto& [name, value] : PostedPairs(body)) {
            Store(name, value, changed);
            const int number = util::ToInt(value);
            if (name == "cAECLevel") SetEchoSuppression(value);
            const auto tell = [&](Message message, int param = 0) {
                changed.AfterSave([=] { TellPhone(message, param); });
            };
            if (IsAmong(kLightSensorNames, name)) tell(Message::LightSensorChanged, number);
            if (IsAmong(kSensorNames, name)) tell(Message::SensorsChanged);
            if (IsAmong(kWiegandNames, name)) tell(Message::WiegandChanged);
            if (name == "cOutput12vPowerEnable") tell(Message::PowerOutputChanged, number);
            if (IsAmong(kRemoteDebugNames, name)) changed.AfterSave([] { BroadcastSection(Section::Door); });
        }
        return changed.SaveAndBroadcast(/*flags=*/1);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        rl_log_err("divName:%s\n", divName.c_str());
        if (divName == "divStopAlarm") {
            TellPhone(Message::StopAlarm);
            values.Put("StopAlarm_Div", 1);
        } else if (divName == "divSyncDiscovery") {
            TellPhone(Message::SyncDiscovery);
            values.Put("SyncDiscovery_Div", 1);
        } else if (divName == "divLDR") {
            values.Put("LDR_Div", devctrl_get_irsensor_ldr_adc());
        }
        return result::kOk;
    }

    // Nothing is taken from an upload.
    int SaveUploadFile(const UploadedFile& /*file*/, const std::string& /*kind*/) override { return m_pageResult; }

private:
    // Only a change of level is written, and the SIP process, which runs the audio engine, told.
    static void SetEchoSuppression(const std::string& thousandths) {
        const float level = std::strtof(thousandths.c_str(), nullptr) / static_cast<float>(kThousandths);
        if (std::fabs(level - StoredLevel()) <= kSameLevel) return;
        const std::string text = util::Format("%f", level).substr(0, 9);
        if (write_profile_string(kProfileSection, kProfileKey, text.c_str(), kProfile) != 1) {
            rl_log_err("%s: the echo suppression level could not be written", __func__);
            return;
        }
        sync();
        Send(Process::Sip, Message::EchoSuppressionChanged);
    }

    PageResult m_pageResult;  // nothing on this page sets it
};

using CAECLevelView = PlainView<23, "aecSetting">;

}  // namespace

EXPORT_SERVLET(createAECLevelModel, CAECLevelModel)
EXPORT_SERVLET(createAECLevelView, CAECLevelView)
