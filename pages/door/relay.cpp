// The door relays and what opens them, the states of the relays and door inputs, and the card and PIN key files.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "pages/door/door_inputs.h"
#include "platform/include/cfg_access.h"

namespace {

constexpr PageItem kItems[] = {
    {"RelayAType", {Section::Door, 155}},
    {"RelayBType", {Section::Door, 156}},
    {"RelayCType", {Section::Door, 157}},
    {"RelayADelay", {Section::Door, 158}},
    {"RelayBDelay", {Section::Door, 159}},
    {"RelayCDelay", {Section::Door, 160}},
    {"RelayAMode", {Section::Door, 161}},
    {"RelayBMode", {Section::Door, 162}},
    {"RelayCMode", {Section::Door, 163}},
    {"DtmfOption", {Section::Door, 148}},
    {"RelayADTMF", {Section::Door, 149}},
    {"RelayBDTMF", {Section::Door, 150}},
    {"RelayCDTMF", {Section::Door, 151}},
    {"DtmfMultiCode", {Section::Door, 152}},
    {"DtmfMultiCode2", {Section::Door, 153}},
    {"DtmfMultiCode3", {Section::Door, 154}},
    {"NetworkRelayA", {Section::Door, 167}},
    {"NetworkRelayB", {Section::Door, 168}},
    {"NetworkRelayC", {Section::Door, 169}},
    {"SipRelayA", {Section::Door, 170}},
    {"SipRelayB", {Section::Door, 171}},
    {"SipRelayC", {Section::Door, 172}},
    {"NetworkRelayEnable", {Section::Door, 173}},
    {"SipRelayEnable", {Section::Door, 174}},
    {"RelayOnWebON", {Section::Door, 175}},
    {"RelayOnWebSessionCheck", {Section::Door, 176}},
    {"RelayOnWebUser", {Section::Door, 177}},
    {"RelayOnWebPwd", {Section::Door, 178}, Item::Secret | Item::Base64},
    {"RelayOnWebDoor", {Section::Door, 179}},
    {"DTMFUnlock", {Section::Door, 180}},
    {"WebRelayType", {Section::Door, 56}},
    {"WebRelayIP", {Section::Door, 57}, Kind::Host},
    {"WebRelayUser", {Section::Door, 58}},
    {"WebRelayPwd", {Section::Door, 59}, Item::Secret},  // this page takes it as it is posted
    {"InputEnable", {Section::Door, 182}},
    {"InputType", {Section::Door, 185}},
    {"InputSipEnable", {Section::Door, 190}},
    {"InputHTTPEnable", {Section::Door, 191}},
    {"InputFTPEnable", {Section::Door, 192}},
    {"InputSMTPEnable", {Section::Door, 193}},
    {"InputBEnable", {Section::Door, 194}},
    {"InputBType", {Section::Door, 197}},
    {"InputCEnable", {Section::Door, 206}},
    {"InputActionHttp", {Section::Features, 805}},
    {"RelayScheduleRelay", {Section::Door, 335}},
    {"RelayAScheduleEnable", {Section::Door, 336}},
    {"RelayAScheduleIDList", {Section::Door, 337}},
    {"RelayBScheduleEnable", {Section::Door, 338}},
    {"RelayBScheduleIDList", {Section::Door, 339}},
    {"RelayCScheduleEnable", {Section::Door, 340}},
    {"RelayCScheduleIDList", {Section::Door, 341}},
};

// A relay's type of "0" or "1" is also the state that it is switched to at once.
constexpr std::string_view kRelayTypes[] = {"RelayAType", "RelayBType", "RelayCType"};

struct KeyFile {
    const char* kind;  // as the upload names it
    const char* path;
    int (*check)(const char* path);  // the store's, of a file that would replace it
    Message stored;
};

constexpr KeyFile kKeyFiles[] = {
    {"RFkey", kCardKeyFile, cfg_check_ic_doorkey_xml, Message::CardKeysChanged},
    {"PrivateKey", kPrivateKeyFile, cfg_check_private_doorkey_xml, Message::PrivateKeysChanged},
};

constexpr int kUploadFailed = -2;
constexpr int kUploadStored = 1;

// "relayAB", "relayA", "relayB" or the bare name, by which of the two read 1: a reading other than 0 or 1 on either
// side counts as neither.
std::string WhichOf(std::string name, int a, int b) {
    if (a == 1 && b == 1) return name + "AB";
    if (a == 1 && b == 0) return name + "A";
    if (a == 0 && b == 1) return name + "B";
    return name;
}

std::string RelayStates() {
    const int first = devctrl_get_1st_relay();
    const int second = devctrl_get_2nd_relay();
    // Hardware with one relay reports only the first.
    if ((devctrl_get_hw_ver() & DEVCTRL_HW_SINGLE_RELAY) != 0) return first == 1 ? "relayA" : "relay";
    return WhichOf("relay", first, second);
}

std::string DoorStates() { return WhichOf("door", devctrl_get_relay_in(0), devctrl_get_relay_in(1)); }

class CRelayModel : public CModelBase {
public:
    CRelayModel() : CModelBase(22, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("ImportRFRes", m_uploadResult, values);
        values.Put("RelayAStatus", door::StateText(devctrl_get_relay(0)));
        values.Put("RelayBStatus", door::StateText(devctrl_get_relay(1)));
        values.Put("DoorAStatus", door::StateText(devctrl_get_relay_in(0)));
        values.Put("DoorBStatus", door::StateText(devctrl_get_relay_in(1)));
        GetHiddenScheduleList(values);
        return CModelBase::GetCfgData(values);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divExportRFKey") values.Put("ExportRFKey_Div", ExportPacked(kCardKeyFile, "RFkey.tgz"));
        if (divName == "divExportPKey") values.Put("ExportPKey_Div", ExportPacked(kPrivateKeyFile, "PrivateKey.tgz"));
        if (divName == "divRelayStatus") values.Put("RelayStatus_Div", RelayStates());
        if (divName == "divDoorStatus") values.Put("DoorStatus_Div", DoorStates());
        return result::kOk;
    }

    // A key file replaces the live one only when the store could read it: otherwise the keys stay as they are.
    int SaveUploadFile(const UploadedFile& upload, const std::string& kind) override {
        const auto file = std::ranges::find(kKeyFiles, kind, &KeyFile::kind);
        const int refused = file == std::end(kKeyFiles) || !util::HasExtension(upload.name, ".xml")
                                ? kUploadFailed
                                : ReplaceLiveList(file->path, upload, file->check, kUploadFailed);
        if (refused != 0) {
            rl_log_err("%s SaveUpToTmp Failed", "SaveUploadFile");
            return m_uploadResult = refused;
        }
        rl_log_info("%s SaveUpToTmp Success", "SaveUploadFile");
        TellPhone(file->stored);
        return m_uploadResult = kUploadStored;
    }

    size_t LargestUpload(const std::string& /*kind*/) const override { return LargestListFile(CFG_MAX_DOOR_KEYS); }

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (!Store(name, value, changed)) continue;
            const auto relay = std::ranges::find(kRelayTypes, std::string_view(name).substr(1));
            if (relay != std::end(kRelayTypes) && (value == "0" || value == "1")) {
                changed.AfterSave([number = static_cast<int>(relay - std::begin(kRelayTypes)), on = value == "1"] {
                    devctrl_set_relay(number, on ? 1 : 0);
                });
            }
        }
        return changed.SaveAndBroadcast();
    }

private:
    static void GetHiddenScheduleList(PageValueMap& values) {
        const StoreList schedules(cfg_get_schedule_list_by_source(-1), cfg_destroy_schedule_list);
        if (schedules.Empty()) rl_log_err("%s-%d schedule_header is null", __func__, __LINE__);
        Columns columns("ScheduleIDList", "ScheduleNameList");
        for (const SCHEDULE_DATA_T& schedule : schedules) columns.AddRow(schedule.displayId, schedule.name);
        columns.PutInto(values);
    }

    PageResult m_uploadResult;
};

using CRelayView = PlainView<23, "relay">;

}  // namespace

EXPORT_SERVLET(createRelayModel, CRelayModel)
EXPORT_SERVLET(createRelayView, CRelayView)
