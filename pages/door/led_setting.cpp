// The door station's lights: a colour on, a colour off and a blink for each call state, and when the LCD, keypad and
// card reader are lit.
#include "framework/pages/page.h"

namespace {

// Keys 2330 to 2335 belong to no light.
constexpr PageItem kItems[] = {
    {"LedIdleColorOn", {Section::Device, 2320}},
    {"LedIdleColorOff", {Section::Device, 2321}},
    {"LedIdleBlink", {Section::Device, 2322}},
    {"LedOfflineColorOn", {Section::Device, 2323}},
    {"LedOfflineColorOff", {Section::Device, 2324}},
    {"LedOfflineBlink", {Section::Device, 2325}},
    {"LedSendingColorOn", {Section::Device, 2326}},
    {"LedSendingColorOff", {Section::Device, 2327}},
    {"LedSendingBlink", {Section::Device, 2328}},
    {"LedTalkingColorOn", {Section::Device, 2329}},
    {"LedTalkingColorOff", {Section::Device, 2336}},
    {"LedTalkingBlink", {Section::Device, 2337}},
    {"LedRecvColorOn", {Section::Device, 2338}},
    {"LedRecvColorOff", {Section::Device, 2339}},
    {"LedRecvBlink", {Section::Device, 2340}},
    {"LedHttpEnable", {Section::Door, 131}},
    {"LedLcdEnable", {Section::Door, 132}},
    {"LedLcdStartHour", {Section::Door, 133}},
    {"LedLcdEndHour", {Section::Door, 134}},
    {"LedKeyboardEnable", {Section::Door, 135}},
    {"LedKeyboardStartHour", {Section::Door, 136}},
    {"LedKeyboardEndHour", {Section::Door, 137}},
    {"LedCardEnable", {Section::Door, 138}},
    {"LedCardStartHour", {Section::Door, 139}},
    {"LedCardEndHour", {Section::Door, 140}},
    {"LedCardStandbyMode", {Section::Door, 141}},
    {"LedCardTimeOut", {Section::Door, 142}},
    {"LedCardBacklightDay", {Section::Door, 143}},
    {"LedCardBacklightDayStandby", {Section::Door, 144}},
    {"WakeMode", {Section::Door, 145}},
};

class CLedSettingModel : public CModelBase {
public:
    CLedSettingModel() : CModelBase(22, kItems) {}

    // The phone process hears of every posted field, stored or not.
    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "Operation") continue;
            Store(name, value, changed);
            changed.AfterSave([] { TellPhone(Message::LedsChanged); });
        }
        return changed.SaveAndBroadcast();
    }
};

using CLedSettingView = PlainView<22, "ledSetting">;

}  // namespace

EXPORT_SERVLET(createLedSettingModel, CLedSettingModel)
EXPORT_SERVLET(createLedSettingView, CLedSettingView)
