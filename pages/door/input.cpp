// The door inputs: what each one does when it is triggered, and whether doors A and B are open now.
#include "framework/pages/page.h"
#include "pages/door/door_inputs.h"

namespace {

// Inputs A to C have a block of twelve keys each, from 182, 194 and 206; D and E follow the same rule.
constexpr PageItem kItems[] = {
    {"InputEnable", {Section::Door, 182}},
    {"InputType", {Section::Door, 185}},
    {"InputTrigger", {Section::Door, 183}},
    {"InputBEnable", {Section::Door, 194}},
    {"InputBType", {Section::Door, 197}},
    {"InputBTrigger", {Section::Door, 195}},
    {"InputCEnable", {Section::Door, 206}},
    {"InputCType", {Section::Door, 209}},
    {"InputCTrigger", {Section::Door, 207}},
    {"InputDEnable", {Section::Door, 218}},
    {"InputDType", {Section::Door, 221}},
    {"InputEEnable", {Section::Door, 230}},
    {"InputEType", {Section::Door, 233}},
    {"InputDelay", {Section::Door, 184}},
    {"InputDelayB", {Section::Door, 196}},
    {"InputDelayC", {Section::Door, 208}},
    {"InputDCallNum"},
    {"InputDCallName"},
    {"InputDTimer"},
    {"InputECallNum"},
    {"InputECallName"},
    {"InputETimer"},
    {"InputSipEnable", {Section::Door, 190}},
    {"InputHTTPEnable", {Section::Door, 191}},
    {"InputFTPEnable", {Section::Door, 192}},
    {"InputSMTPEnable", {Section::Door, 193}},
    {"InputARelay", {Section::Door, 186}},
    {"InputActionHttp", {Section::Features, 805}},
    {"InputBSipEnable", {Section::Door, 202}},
    {"InputBHTTPEnable", {Section::Door, 203}},
    {"InputBFTPEnable", {Section::Door, 204}},
    {"InputBSMTPEnable", {Section::Door, 205}},
    {"InputBActionHttp", {Section::Features, 806}},
    {"InputBRelay", {Section::Door, 198}},
    {"InputCSipEnable", {Section::Door, 214}},
    {"InputCHTTPEnable", {Section::Door, 215}},
    {"InputCFTPEnable", {Section::Door, 216}},
    {"InputCSMTPEnable", {Section::Door, 217}},
    {"InputCActionHttp", {Section::Features, 807}},
    {"InputCRelay", {Section::Door, 210}},
    {"InputDSipEnable"},
    {"InputDHTTPEnable"},
    {"InputDFTPEnable"},
    {"InputDSMTPEnable"},
    {"InputDActionHttp"},
    {"InputDRelay"},
    {"InputESipEnable"},
    {"InputEHTTPEnable"},
    {"InputEFTPEnable"},
    {"InputESMTPEnable"},
    {"InputEActionHttp"},
    {"InputERelay"},
    // Stored when posted, but never shown.
    {"InputTimer", {Section::Door, 189}, Item::WriteOnly},
    {"InputBTimer", {Section::Door, 201}, Item::WriteOnly},
    {"InputCTimer", {Section::Door, 213}, Item::WriteOnly},
};

class CInputModel : public CModelBase {
public:
    CInputModel() : CModelBase(34, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("DoorAStatus", door::StateText(devctrl_get_relay_in(0)));
        values.Put("DoorBStatus", door::StateText(devctrl_get_relay_in(1)));
        return CModelBase::GetCfgData(values);
    }

    // "door", followed by the letter of each input that reads 1.
    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName != "divDoorStatus") return result::kOk;
        std::string states = "door";
        if (door::IsActive(devctrl_get_relay_in(0))) states += 'A';
        if (door::IsActive(devctrl_get_relay_in(1))) states += 'B';
        values.Put("DoorStatus_Div", states);
        return result::kOk;
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed{Section::Door, Section::Features};
        for (const auto& [name, value] : PostedPairs(body)) Store(name, value, changed);
        return changed.SaveAndBroadcast();
    }
};

using CInputView = PlainView<34, "input">;

}  // namespace

EXPORT_SERVLET(createInputModel, CInputModel)
EXPORT_SERVLET(createInputView, CInputView)
