// How calls are handled: forwarding and do-not-disturb, for each account or for the whole device, and the device's
// other call features. All browsers share the choice of the account that is shown.
#include <algorithm>

#include "pages/sip/account.h"

namespace {

constexpr Section kForwarding = Section::Forwarding;
constexpr Section kFeatures = Section::Features;
constexpr Section kDevice = Section::Device;
constexpr Section kDirectIp = static_cast<Section>(15);

// The forwarding and do-not-disturb settings of the whole device: CurAccount is "65535".
constexpr int kAllAccounts = 65535;
constexpr Address kPerAccount{kForwarding, 52};  // "1" when one account is shown
constexpr const char* kMask = "********";

constexpr PageItem kItems[] = {
    {"ForwardAlways", {kForwarding, 1}},
    {"AlwaysTarget", {kForwarding, 2}},
    {"AlwaysOnCode", {kForwarding, 3}},
    {"AlwaysOffCode", {kForwarding, 4}},
    {"ForwardBusy", {kForwarding, 16}},
    {"BusyTarget", {kForwarding, 17}},
    {"BusyOnCode", {kForwarding, 18}},
    {"BusyOffCode", {kForwarding, 19}},
    {"ForwardNoAnswer", {kForwarding, 32}},
    {"NoAnswerRingTime", {kForwarding, 34}},
    {"NoAnswerTarget", {kForwarding, 33}},
    {"NoAnswerOnCode", {kForwarding, 35}},
    {"NoAnswerOffCode", {kForwarding, 36}},
    {"CallWaitingEnable", {kFeatures, 0}},
    {"CallWaitingTone", {kFeatures, 1}},
    {"CallWaitingOnCode", {kFeatures, 2}},
    {"CallWaitingOffCode", {kFeatures, 3}},
    {"SemiAttendedTrans"},
    {"BlindTransOnHook"},
    {"AttendedTransOnHook"},
    {"TransOnConferenceHang"},
    {"FwdInternational", {kForwarding, 37}},
    {"DNDEnabled", {kFeatures, 48}},
    {"ReturnCodeRefuse", {kFeatures, 128}},
    {"ReturnCodeDND", {kFeatures, 51}},
    {"DNDOnCode", {kFeatures, 52}},
    {"DNDOffCode", {kFeatures, 53}},
    {"IntercomAllow", {kFeatures, 64}},
    {"IntercomMute", {kFeatures, 65}},
    {"IntercomTone", {kFeatures, 66}},
    {"IntercomBarge", {kFeatures, 67}},
    {"HideDTMF"},
    {"HideDTMFDelay"},
    {"DTMFRepetition"},
    {"DTMFReplaceTrans"},
    {"TransSendDTMF"},
    {"PlayHoldTone"},
    {"PlayHoldToneDelay"},
    {"PasswdCall"},
    {"PasswdPrefix"},
    {"PasswdLength"},
    {"LogOnWizard"},
    {"HotLineEnable", {kFeatures, 16}},
    {"HotLineNumber", {kFeatures, 17}},
    {"HotLineDelay", {kFeatures, 18}},
    {"AutoRedial", {kFeatures, 32}},
    {"AutoRedialEnable", {kFeatures, 32}},
    {"AutoRedialInterval", {kFeatures, 33}},
    {"AutoRedialTimes", {kFeatures, 34}},
    {"Emergency"},
    {"KeyAsSend", {kFeatures, 864}},
    {"CallCompletion", {kFeatures, 865}},
    {"TimeoutForDialnowRule"},
    {"RFC2543Hold"},
    {"UseOutboundProxy"},
    {"IsDeal180"},
    {"AllowMute", {kDevice, 96}},
    {"AutoAnswerDelay", {kFeatures, 208}},
    {"SIPNotify"},
    {"SaveCallHistory"},
    {"MulticastCodec", {Section::Paging, 8}},
    {"KeydownCallDelay"},
    {"FlashHookTime"},
    {"SRemoteName"},
    {"SRemoteNameFlashTime"},
    {"BusyToneDelay"},
    {"EnableLogo"},
    {"VisualBLFPickUpAlert", {kFeatures, 97}},
    {"EnableCallPark", {kForwarding, 49}},
    {"CallParkAccount", {kForwarding, 51}},
    {"CallParkTarget", {kForwarding, 50}},
    {"ACDActAuto", {kFeatures, 224}},
    {"ACDActAutoTimer", {kFeatures, 225}},
    {"AllowedIPList", {kFeatures, 848}},
    {"KeypadLockType", {kDevice, 1281}},
    {"KeypadLockTimeout", {kDevice, 1283}},
    {"EmergencyCall", {kDevice, 1284}},
    {"ACDLoginAuto", {kFeatures, 226}},
    {"FeatureKeySync", {kForwarding, 53}},
    {"EarlyDtmf", {kFeatures, 1281}},
    {"DirectIP", {kDevice, 144}},
    {"DirectIPAutoAnswer", {Section::Door, 321}},
    {"AnswerModePriority", {kFeatures, 1536}},
    {"NACKEnable", {Section::Door, 322}},
    {"VsipIsOpenForcedVoice", {kDevice, 1555}},
    {"VsipIsOpenChooseOutgingLine", {kDevice, 1553}},
    {"VsipDialingMatchType", {kDevice, 1552}},
    {"VsipCallerLocation", {kDevice, 1554}},
    {"VsipMissedCallTone", {kDevice, 1556}},
    {"LongDistanceMobilePrefix", {kDevice, 1556}},
    {"DirectIPPort", {kDirectIp, 18}, Kind::Port},
    {"IPVideoResolution", {kDirectIp, 772}},
    {"IPVideoBitRate", {kDirectIp, 774}},
    {"IPVideoPayload", {kDirectIp, 771}},
    {"KeypadUnLockPIN", {kDevice, 1282}, Item::Secret},
};

// Forwarding and do-not-disturb of one account, at these keys of its section.
struct OwnKey {
    std::string_view name;
    int key;
};

constexpr OwnKey kAccountKeys[] = {
    {"ForwardAlways", 352},    {"AlwaysTarget", 353},   {"AlwaysOnCode", 354},   {"AlwaysOffCode", 355},
    {"ForwardBusy", 356},      {"BusyTarget", 357},     {"BusyOnCode", 358},     {"BusyOffCode", 359},
    {"ForwardNoAnswer", 360},  {"NoAnswerTarget", 361}, {"NoAnswerOnCode", 362}, {"NoAnswerOffCode", 363},
    {"NoAnswerRingTime", 364}, {"DNDEnabled", 336},     {"DNDOnCode", 337},      {"DNDOffCode", 338},
    {"ReturnCodeDND", 339},
};

class CPhoneCallFeatureModel : public CModelBase {
public:
    CPhoneCallFeatureModel() : CModelBase(7, kItems) {}

    std::optional<Address> TransToCfgFun(Road road, std::string_view name) override {
        const auto address = CModelBase::TransToCfgFun(road, name);
        if (!address || m_account == kAllAccounts) return address;
        if (road == Road::Save) name.remove_prefix(std::min<size_t>(1, name.size()));
        const auto own = std::ranges::find(kAccountKeys, name, &OwnKey::name);
        return own != std::end(kAccountKeys) ? Address{AccountSection(m_account), own->key} : address;
    }

    int GetCfgData(PageValueMap& values) override {
        values.Put("KeypadUnLockPIN", kMask);
        values.Put("AccountNum", kSipAccounts);
        if (util::ToInt(ReadSetting(kPerAccount, "0")) == 0) m_account = kAllAccounts;
        values.Put("CurAccount", m_account);
        values.Put("ReturnCode_OptionNum", 4);
        values.Put("ReturnCode_OptionTextList",
                   "404(Not Found)&480(Temporarily Unavailable)&486(Busy Here)&603(decline)&");
        values.Put("ReturnCode_OptionValueList", "404&480&486&603&");
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        const std::vector<Pair> pairs = PostedPairs(body);
        if (!sip::ChoosesOnlyAccounts(pairs, {kAllAccounts})) return result::kFailed;

        // The device's other processes learn of the choice, and of each section that the post touches, at once.
        for (const auto& [name, value] : pairs) {
            if (name == sip::kCurAccount) {
                const int account = util::ToInt(value);
                ChangedSections choice;
                choice.Set(kPerAccount, account == kAllAccounts ? "0" : "1");
                if (choice.SaveAndBroadcast() != result::kOk) return result::kFailed;
                m_account = account;
            } else if (const auto address = TransToCfgFun(Road::Save, name)) {
                if (address->section == kFeatures) SaveAndBroadcast(kFeatures);
                if (address->section == AccountSection(m_account)) SaveAndBroadcast(address->section);
            }
        }

        ChangedSections changed;
        for (const auto& [name, value] : pairs) {
            if (name == "cKeypadUnLockPIN" && value == kMask) continue;  // the PIN as shown, not a new one
            if (!Store(name, value, changed)) rl_log_info("not find a cfg_set function to call, name=%s", name.c_str());
        }
        return changed.SaveAndBroadcast();
    }

private:
    static void SaveAndBroadcast(Section section) {
        SaveSection(section);
        BroadcastSection(section);
    }

    int m_account = 0;  // or kAllAccounts
};

using CPhoneCallFeatureView = PlainView<7, "phoneCallFeature">;

}  // namespace

EXPORT_SERVLET(createPhoneCallFeatureModel, CPhoneCallFeatureModel)
EXPORT_SERVLET(createPhoneCallFeatureView, CPhoneCallFeatureView)
