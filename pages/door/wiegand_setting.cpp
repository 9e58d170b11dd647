// The Wiegand interface: its type and mode, bit orders, CRC, and how card numbers read from it are shown.
#include "framework/pages/page.h"

namespace {

constexpr PageItem kItems[] = {
    {"WiegandType", {Section::Door, 300}},        {"WiegandSendBasicOrder", {Section::Door, 302}},
    {"WiegandMode", {Section::Door, 301}},        {"WiegandOutputOrder", {Section::Door, 303}},
    {"WiegandInputOrder", {Section::Door, 304}},  {"WiegandSendCrc", {Section::Door, 305}},
    {"WiegandDisplayMode", {Section::Door, 268}},
};

class CWiegandSettingModel : public CModelBase {
public:
    CWiegandSettingModel() : CModelBase(14, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("ImportLangJS", m_pageResult, values);
        return CModelBase::GetCfgData(values);
    }

    // The phone process hears of a new type or mode at once, each after its value is stored.
    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        for (const auto& [name, value] : PostedPairs(body)) {
            Store(name, value, changed);
            if (name == "cWiegandType") changed.AfterSave([] { Tell(Message::SensorsChanged); });
            if (name == "cWiegandType" || name == "cWiegandMode") {
                changed.AfterSave([] { Tell(Message::WiegandChanged); });
            }
        }
        return changed.SaveAndBroadcast(/*flags=*/1);
    }

private:
    static void Tell(Message message) {
        rl_log_debug("send ipc message 0x%x", static_cast<int>(message));
        TellPhone(message);
    }

    PageResult m_pageResult;  // nothing on this page sets it
};

using CWiegandSettingView = PlainView<14, "wiegandSetting">;

}  // namespace

EXPORT_SERVLET(createWiegandSettingModel, CWiegandSettingModel)
EXPORT_SERVLET(createWiegandSettingView, CWiegandSettingView)
