// A SIP account's registration: its server, proxies and names, and whether it is registered now.
#include "pages/sip/account.h"

namespace {

using sip::AccountKey;

constexpr PageItem kItems[] = {
    {"AccountStatus", setting::kRegistrationState},  // of the edited account
    {"AccountActive", AccountKey(1)},
    {"DisplayLabel", AccountKey(2), Item::Escaped},
    {"DisplayName", AccountKey(3), Item::Escaped},
    {"RegisterName", AccountKey(5), Item::Escaped},
    {"UserName", AccountKey(4), Item::Escaped},
    {"AccountTransType", AccountKey(25)},
    {"RegistrationRandom", AccountKey(20)},
    {"FirstSIPServerAddr", AccountKey(16), Kind::Host},
    {"FirstSIPServerPort", AccountKey(18), Kind::Port},
    {"FirstRegisterExpire", AccountKey(224)},
    {"SecSIPServerAddr", AccountKey(17), Kind::Host},
    {"SecSIPServerPort", AccountKey(19), Kind::Port},
    {"SecRegisterExpire", AccountKey(225)},
    {"EnableOutbond", AccountKey(32)},
    {"OutbondProxyAddr", AccountKey(33), Kind::Host},
    {"OutbondProxyPort", AccountKey(34), Kind::Port},
    {"BakProxyAddr", AccountKey(35), Kind::Host},
    {"BakProxyPort", AccountKey(36), Kind::Port},
    {"ProxyRequire", AccountKey(8)},
    {"AutoAnswer", AccountKey(64)},
    {"EnableStun", AccountKey(48)},
    {"StunServer", AccountKey(49), Kind::Host},
    {"StunPort", AccountKey(50), Kind::Port},
    {"VoiceMailNumber", AccountKey(160)},
    {"AccountEditEnable", AccountKey(9)},
    {"AccountPwd", AccountKey(6), Item::Secret | Item::Base64},
};

class CAccountBModel : public sip::CAccountPageModel {
public:
    CAccountBModel() : CAccountPageModel(4, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        FollowSession();
        PutAccount(values);
        values.Put("NeedToCheckRegister", m_checkRegister ? 1 : 0);
        return CModelBase::GetCfgData(values);
    }

    // Every fragment is the registration state.
    int GetDivCfgData(PageValueMap& values, const std::string& /*divName*/) override {
        FollowSession();
        values.Put("Status_Div", ReadSetting(setting::kRegistrationState + Account(), "-1"));
        return result::kOk;
    }

    int SetCfgData(std::string& body) override {
        const std::vector<Pair> pairs = PostedPairs(body);
        if (!sip::ChoosesOnlyAccounts(pairs)) return result::kFailed;
        FollowSession();

        ChangedSections changed;
        bool refused = false;
        for (const auto& [name, value] : pairs) {
            if (name == sip::kCurAccount) {
                ChooseAccount(value);
                continue;
            }
            if (name == "cAccountActive") m_checkRegister = true;
            const auto address = TransToCfgFun(Road::Save, name);
            if (!address) {
                rl_log_debug("not found a cfg set function");
            } else if (name == "cAccountPwd" && !value.empty() && fcgiCom::DecodeBase64(value).empty()) {
                // Not Base64: storing it would empty the password.
                refused = true;
            } else if (address->section == Section::Status) {
                // A live word, which the SIP process keeps; the page only passes the post on.
                changed.Note(WriteSetting(*address, value));
                changed.Touch(AccountSection());
            } else {
                Store(name, value, changed);
            }
        }
        if (changed.Empty()) changed.Note(SaveSection(AccountSection()));
        const int result = changed.SaveAndBroadcast();
        return refused ? result::kFailed : result;
    }

private:
    // Once an account has been switched on, the page watches for its registration.
    bool m_checkRegister = false;
};

using CAccountBView = PlainView<4, "accountB">;

}  // namespace

EXPORT_SERVLET(createAccountBModel, CAccountBModel)
EXPORT_SERVLET(createAccountBView, CAccountBView)
