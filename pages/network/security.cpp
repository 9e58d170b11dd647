// The two accounts of the web interface, how long a session may stay idle, and the device's system password.
#include <algorithm>
#include <utility>

#include "framework/pages/page.h"
#include "framework/security/web_accounts.h"
#include "framework/servlets/roles.h"
#include "framework/sessions/session_manager.h"

namespace {

constexpr Address kSystemPassword{Section::Door, 25};

constexpr PageItem kItems[] = {
    {"SessionTimeOutValue", setting::kSessionTimeOut}, {"UserAccountStatus"},  // the page puts it in itself
};

// What "SetPwdStatus" shows once.
enum PasswordResult : int { kNoChange = 0, kChanged = 1, kRefused = -1, kSameAsBefore = -2 };

// The session's user sees the own account, an administrator both.
class CSecurityModel : public CModelBase, public PasswordChangeTarget {
public:
    CSecurityModel() : CModelBase(19, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        const CHttpSession* session = CurrentSession();
        if (session != nullptr) {
            if (m_changedUser->empty()) m_changedUser = session->GetCurUserName();
            m_sessionUser = session->GetCurUserName();
        }
        rl_log_info("%s Current change pwd user name of session is %s", "GetCfgData", m_changedUser->c_str());
        values.Put("UserName", std::exchange(*m_changedUser, {}));

        const auto account = WebAccount::Find(m_sessionUser);
        m_sessionUserType = account ? account->Type() : "";
        rl_log_info("%s Cur user data of session is %s", "GetUserDataByName", m_sessionUserType.c_str());
        values.Put("UserType", m_sessionUserType);
        if (m_sessionUserType == "admin") {
            values.Put("UserNameList", WebAccount::First().Name() + "&" + WebAccount::Second().Name() + "&");
            values.Put("UserNum", 2);
        } else {
            values.Put("UserNameList", m_sessionUser);
            values.Put("UserNum", 1);
        }
        // An unset value lets the second account in, so the page must not show it as switched off.
        values.Put("UserAccountStatus", WebAccount::Second().IsEnabled() ? "1" : "0");
        SetResultCodeOfPage("SetPwdStatus", m_passwordResult, values);
        SetResultCodeOfPage("SetAccountStatus", m_accountResult, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        m_passwordResult = m_accountResult = kNoChange;
        rl_log_debug("enter security model set cfg data");

        std::string userName;
        const bool rightPassword = fcgiCom::WithRightPwd(body, userName);
        if (!userName.empty()) m_changedUser = userName;
        const auto account = WebAccount::Find(userName);

        // Without a log-in only the password itself may change: the post got here on the current password alone.
        const CHttpSession* session = CurrentSession();
        const auto pairs = PostedPairs(body);
        const auto isWrongIdleTime = [](const Pair& pair) {
            return pair.name == "cSessionTimeOutValue" && !IdleLimitOf(pair.value);
        };
        if (session != nullptr && std::ranges::any_of(pairs, isWrongIdleTime)) {
            rl_log_info("the idle time is no number of seconds from a minute to 30 days");
            return result::kFailed;
        }
        if (OpensSecondAccount(body, account, rightPassword, session != nullptr)) {
            rl_log_info("the second account is not switched on with the first password");
            m_accountResult = kRefused;
            if (PostedValue(body, "cNewPasswd")) m_passwordResult = kRefused;
            return result::kFailed;
        }
        ChangedSections changed;
        std::optional<std::string> newPassword;
        for (const auto& [name, value] : pairs) {
            if (name == "cNewPasswd") {
                newPassword = value;
            } else if (session == nullptr) {
                continue;
            } else if (name == "cSessionTimeOutValue") {
                changed.Set(setting::kSessionTimeOut, value);
                changed.AfterSave([seconds = util::ToInt(value)] {
                    CHttpSessionManager::GetInstance()->SetMaxInactiveInterval(seconds);
                });
            } else if (name == "cUserAccountStatus") {
                changed.Set(setting::kSecondWebAccountEnabled, value);
            } else if (name == "cSystemPassword") {
                changed.Set(kSystemPassword, value);  // other processes read it as it is
            }
        }
        if (newPassword && account && account->HasPassword(*newPassword)) {
            rl_log_info("new password is the same with the original");
            m_passwordResult = kSameAsBefore;
        }
        if (newPassword && !WebAccount::IsLongEnough(*newPassword)) {
            rl_log_info("the new password is shorter than %zu characters", WebAccount::kShortestPassword);
            m_passwordResult = kRefused;
        }
        if (newPassword && !rightPassword) m_passwordResult = kRefused;
        if (newPassword && rightPassword && m_passwordResult == kNoChange) {
            changed.Set(account->PasswordAddress(), WebAccount::HashPassword(*newPassword));
        }

        const int saved = changed.Save();
        // A browser without a log-in is shown no page afterwards, and so the answer itself tells of a refusal.
        if (session == nullptr && m_passwordResult < 0) return m_passwordResult;
        if (m_passwordResult != kNoChange || !newPassword || !rightPassword) return saved;
        if (saved != result::kOk) {
            m_passwordResult = kRefused;
            return saved;
        }
        rl_log_info("user set password successfully");
        m_passwordResult = kChanged;
        if (session == nullptr || *m_changedUser != session->GetCurUserName()) return result::kOk;
        CHttpSessionManager::GetInstance()->ClearAllSessions();
        return kAllSessionsEnded;
    }

private:
    static constexpr int kAllSessionsEnded = 1;

    // Whether the post would leave the second account switched on with the first password: by switching it on, or by
    // giving it the first password back while it is on. Only a logged-in browser switches accounts on and off.
    static bool OpensSecondAccount(std::string_view body, const std::optional<WebAccount>& account, bool rightPassword,
                                   bool loggedIn) {
        const WebAccount second = WebAccount::Second();
        const auto status = loggedIn ? PostedValue(body, "cUserAccountStatus") : std::nullopt;
        auto password = PostedValue(body, "cNewPasswd");
        // Only a password that the post would store counts.
        if (password && (!rightPassword || !account || account->NameKey() != second.NameKey() ||
                         !WebAccount::IsLongEnough(*password) || account->HasPassword(*password))) {
            password.reset();
        }
        if (!status && !password) return false;
        const bool on = status ? WebAccount::SwitchesOn(*status) : second.IsEnabled();
        return WebAccount::RefusesSecondAccount(on, password ? *password : ReadSetting(second.PasswordAddress()));
    }

    PageResult m_passwordResult{kNoChange};
    PageResult m_accountResult{kNoChange};  // of the last post that switched the second account on or off
    std::string m_sessionUser;
    std::string m_sessionUserType;
    PerSession<std::string> m_changedUser;  // of the last password post, until a page has shown it
};

using CSecurityView = PlainView<19, "security">;

}  // namespace

EXPORT_SERVLET(createSecurityModel, CSecurityModel)
EXPORT_SERVLET(createSecurityView, CSecurityView)
