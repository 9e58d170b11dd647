// A SIP account's protocol settings, its ring tone and the order of its codecs.
#include "framework/pages/lists.h"
#include "framework/pages/network_checks.h"
#include "pages/sip/account.h"
#include "pages/sip/codecs.h"
#include "platform/include/cfg_audio.h"

namespace {

using sip::AccountKey;

constexpr const char* kMask = "********";
constexpr Address kSignalKey = AccountKey(81);

constexpr PageItem kItems[] = {
    {"DisableCodecs"},  // filled before the table is read
    {"EnableCodecs"},
    {"SubscribeRegister", AccountKey(289)},
    {"SubscribePeriod", AccountKey(288)},
    {"MWISubscribe", AccountKey(293)},
    {"MWISubscribeToVM", AccountKey(294)},
    {"MWISubscribePeriod", AccountKey(296)},
    {"VoiceMailNumber", AccountKey(160)},
    {"DTMFType", AccountKey(96)},
    {"HowToInfoDTMF", AccountKey(98)},
    {"DTMFPayload", AccountKey(97)},
    {"MaxLocalSIPPort", AccountKey(29), Kind::HighPort},
    {"MinLocalSIPPort", AccountKey(28), Kind::HighPort},
    {"LocalSIPPort", AccountKey(21), Kind::HighPort},
    {"CallerIDHeader", AccountKey(306)},
    {"AnonymCall", AccountKey(192)},
    {"AnonymCallOnCode", AccountKey(193)},
    {"AnonymCallOffCode", AccountKey(194)},
    {"AnonymCallReject", AccountKey(208)},
    {"AnonymCallRejectOnCode", AccountKey(209)},
    {"AnonymCallRejectOffCode", AccountKey(210)},
    {"IsEscapeNonAscii", AccountKey(1056)},
    {"MissedCallLog", AccountKey(1072)},
    {"AutoAnswer", AccountKey(64)},
    {"RingTones", AccountKey(1040)},
    {"MOHServerActive", AccountKey(177)},
    {"MOHServerAddr", AccountKey(176)},
    {"Refresher"},
    {"SIPSessionTimer1", AccountKey(22)},
    {"SIPSessionTimer2", AccountKey(23)},
    {"SIPSessionTimer4", AccountKey(24)},
    {"SessionTimeActive", AccountKey(272)},
    {"SessionExpire", AccountKey(273)},
    {"SessionRefresher", AccountKey(274)},
    {"UDPKeepAliveMsg", AccountKey(115)},
    {"UDPAliveMsgInterval", AccountKey(116)},
    {"SIPReTryTimer"},
    {"RegisterExpire", AccountKey(224)},
    {"SignalEncryp", AccountKey(80)},
    {"SignalEncrypKey", kSignalKey},  // shown masked
    {"VoiceEncry", AccountKey(83)},
    {"ConferenceType", AccountKey(240)},
    {"ConferenceURI", AccountKey(241)},
    {"SIPSendMAC", AccountKey(226)},
    {"SIPSendLine", AccountKey(227)},
    {"DialogInfoCallPickup", AccountKey(308)},
    {"PTime", AccountKey(310)},
    {"RPort", AccountKey(117)},
    {"BLFListURI", AccountKey(322)},
    {"BLFListPickUpCode", AccountKey(323)},
    {"BLFListBargeInCode", AccountKey(324)},
    {"PRACK", AccountKey(304)},
    {"UserPhone", AccountKey(311)},
    {"ACDExpire", AccountKey(290)},
    {"BLFExpire", AccountKey(320)},
    {"BSFTAOCActive", AccountKey(1024)},
    {"UserAgent", AccountKey(7)},
    {"PreventSIPHacking", AccountKey(313)},
    // Video settings that this model of door station does not have.
    {"VsipIsOpenVp8Dbc"},
    {"VsipIsVp8Rpsl"},
    {"VsipIsOpenFir"},
    {"VsipIsOpenFec"},
    {"VsipIsOpenTmmbr"},
    {"VsipIsOpenSipInfo"},
    {"VsipIsOpenNackPli"},
    {"VsipH264Idr"},
    {"VsipH264Payload"},
    {"VsipH264Profile"},
    {"VsipH264HardwareEndecAcceleration"},
    {"VsipH264HardwareDecodeAcceleration"},
    {"VsipResolutionControl"},
    {"VsipErrorConcel"},
    {"VsipColorEnhancement"},
    {"VsipVideoImageQuality"},
    {"VsipIsOpenAgcRecv"},
    {"VsipIsOpenAgcSend"},
    {"VsipAecMode"},
    {"VsipAgcTarget"},
    {"UserPhoneReg", AccountKey(315)},
    {"SessionMax", AccountKey(365)},
    {"VsipEnableIPCall"},
    {"H264_Codec", AccountKey(768)},
    {"H263_Codec", AccountKey(784)},
    {"Video0Resolution", AccountKey(772)},
    {"Video0BitRate", AccountKey(774)},
    {"Video0PayLoad", AccountKey(771)},
    {"Video1Resolution", AccountKey(788)},
    {"Video1BitRate", AccountKey(790)},
    {"Video1PayLoad", AccountKey(787)},
};

struct Choices {
    const char* selector;
    int count;
    const char* texts;
    const char* values;
};

constexpr Choices kChoices[] = {
    {"SessionRefresher", 2, "UAC&UAS&", "0&1&"},
    {"ConferenceType", 1, "Network&", "1&"},
    {"DTMFType", 5, "Inband&RFC2833&Info&Info+Inband&Info+RFC2833&", "1&2&3&4&5&"},
};

constexpr int kLowestLocalSipPort = 1024;
constexpr int kHighestLocalSipPort = 65535;

// Applies the account's DSCP marks to the network.
int ExecQOSScript() {
    const int result = rl_system_ex(util::Format("sh %s", "/app/scripts/qos.sh").c_str(), 10, 2);
    if (result == 0) return 0;
    rl_log_err("invoke qos script failed");
    return -1;
}

void PutRingTones(PageValueMap& values) {
    Columns tones("TotalRingToneList");
    for (const RINGTONE_DATA_T& tone : StoreList(cfg_get_ringtone_list(), cfg_destory_ringtone_list)) {
        tones.AddRow(Cell::Escaped(tone.name));
    }
    tones.PutInto(values);
    values.Put("TotalRingToneNum", tones.RowCount());
}

void PutChoices(PageValueMap& values) {
    for (const auto& [selector, count, texts, choiceValues] : kChoices) {
        const std::string name(selector);
        values.Put(name + "_OptionNum", count);
        values.Put(name + "_OptionTextList", texts);
        values.Put(name + "_OptionValueList", choiceValues);
    }
}

class CAccountAModel : public sip::CAccountPageModel {
public:
    CAccountAModel() : CAccountPageModel(5, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        FollowSession();
        PutAccount(values);
        fcgiCom::GetUsedPorts(fcgiCom::PortType::Sip, Account(), values);
        sip::PutCodecs(AccountSection(), values);
        PutRingTones(values);
        PutChoices(values);
        values.Put("UpLimitOfLocalSIPPort", kHighestLocalSipPort);
        values.Put("LowLimitOfLocalSIPPort", kLowestLocalSipPort);
        return CModelBase::GetCfgData(values);
    }

    void TransForShow(std::string_view name, std::string& value) override {
        if (name == "SignalEncrypKey" && !value.empty()) value = kMask;
    }

    int SetCfgData(std::string& body) override {
        const std::vector<Pair> pairs = PostedPairs(body);
        if (!sip::ChoosesOnlyAccounts(pairs)) return result::kFailed;
        FollowSession();

        ChangedSections changed;
        sip::CodecOrder order;
        for (const auto& [name, value] : pairs) {
            if (name == sip::kCurAccount) {
                ChooseAccount(value);
                continue;
            }
            if (name == "cEnableCodecs") order.Enable(AccountSection(), value, changed);
            if (name == "cDisableCodecs") order.Disable(AccountSection(), value, changed);
            if (name.substr(std::min<size_t>(1, name.size())) == "QOSSettingChanged") changed.AfterSave(ExecQOSScript);

            const auto address = TransToCfgFun(Road::Save, name);
            if (address && address->key == kSignalKey.key && value == kMask) continue;  // left as it was
            Store(name, value, changed);
        }
        return changed.SaveAndBroadcast();
    }
};

using CAccountAView = PlainView<5, "accountA">;

}  // namespace

EXPORT_SERVLET(createAccountAModel, CAccountAModel)
EXPORT_SERVLET(createAccountAView, CAccountAView)
