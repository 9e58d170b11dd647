// The part of the request road that decides who gets in.
#include <utility>

#include "framework/controller/request_road.h"
#include "framework/http/escaping.h"
#include "framework/http/pairs.h"
#include "framework/http/replies.h"
#include "framework/messages/msg_action.h"
#include "framework/pages/languages.h"
#include "framework/security/origins.h"
#include "framework/security/web_accounts.h"
#include "framework/servlets/roles.h"
#include "framework/servlets/servlet_trees.h"
#include "framework/sessions/session_manager.h"

// Before anything is looked at or counted.
RequestRoad::Step RequestRoad::RefuseMethodOrHost() {
    const std::string method = m_request.GetParam("REQUEST_METHOD");
    if (method != "GET" && method != "HEAD" && method != "POST") {
        rl_log_warn("request of method %s refused", fcgiCom::TransForShow(method).c_str());
        fcgiCom::WriteReply(kMethodNotAllowed);
        return Step::Answered;
    }
    if (RuleOf(m_kind).ownHost && !IsOwnHost(m_request)) {
        rl_log_warn("request for another host name refused");
        fcgiCom::WriteReply(kMisdirected);
        return Step::Answered;
    }
    return Step::GoOn;
}

RequestKind RequestRoad::KindOfRequest() const {
    const bool isPost = m_request.GetIsPost();
    if (!isPost && CheckRequestURI(m_destination.query)) {
        return NeedsNoLogin(m_destination.query) ? RequestKind::DoorRequest : RequestKind::Action;
    }
    switch (m_params.operation) {
        case Operation::CreateSession: return RequestKind::LogIn;
        case Operation::ModifyPwd: return RequestKind::PasswordChange;
        case Operation::Upgrade: return RequestKind::FirmwareImage;
        case Operation::GetDivContent:
            if (AsksForStatus()) return RequestKind::StatusPoll;
            return m_params.divName.empty() ? RequestKind::UnnamedFragment : RequestKind::Fragment;
        default: break;
    }
    if (isPost && m_destination.pagePath == page_path::kLoginLanguage) return RequestKind::LanguageChoice;
    // A link may show a page, but only the page.
    const bool plain = !isPost && !m_params.namesOperation && m_params.divName.empty() && !m_params.pingDestination;
    return plain ? RequestKind::PageView : RequestKind::Act;
}

void RequestRoad::FindSession() {
    m_cookies = GetCookiesInfo(m_request.GetParam("HTTP_COOKIE"), CameOverHttps(m_request));
    CHttpSessionManager& sessions = *CHttpSessionManager::GetInstance();
    sessions.ShowAllSessions();
    const CHttpSession* session = sessions.FindSession(m_cookies.sessionId);
    if (session == nullptr) sessions.ReSetCurChoosed();
    m_loggedIn = session != nullptr && !session->GetKeepForever();
}

// A page of another site can make the browser send anything, and the session cookie goes along to another port of the
// same address or to a sibling host name. A page view does no harm, and links into the interface need it; nor may
// another site log the browser in.
RequestRoad::Step RequestRoad::RefuseCrossSite() {
    if (!Applies(RuleOf(m_kind).ownOrigin, CurrentSession() != nullptr) || IsSameOrigin(m_request)) {
        return Step::GoOn;
    }
    rl_log_warn("request from another site refused");
    fcgiCom::WriteReply(kForbidden);
    return Step::Answered;
}

// Browsers tell the site of a request only now and then: not for a redirect from a link opened outside any page, nor
// over plain HTTP without an origin. So whatever acts for a session, or tries a password, must come from the
// interface's own scripts. Other systems open the door with a code of their own, and need no session for it.
RequestRoad::Step RequestRoad::RefuseUnmarked() {
    if (!Applies(RuleOf(m_kind).mark, CurrentSession() != nullptr) || IsOwnScripts(m_request)) return Step::GoOn;
    if (m_kind == RequestKind::DoorRequest) {
        CHttpSessionManager::GetInstance()->ReSetCurChoosed();
        m_loggedIn = false;
        return Step::GoOn;
    }
    rl_log_warn("request without the mark of the interface's scripts refused");
    fcgiCom::WriteReply(kForbidden);
    return Step::Answered;
}

RequestRoad::Step RequestRoad::LogOut() {
    if (!m_cookies.logOut) return Step::GoOn;
    // Another page of this address may have set the flag, on a path of its choosing. It costs one log-out at most, and
    // none to a log-in.
    fcgiCom::WriteReply(ExpiredCookieLines("LogOutCookieFlag", CameOverHttps(m_request)));
    if (m_kind == RequestKind::LogIn) return Step::GoOn;
    CHttpSessionManager::GetInstance()->ClearCurSession();
    SetSessionCookie("");
    return LocateToLogin();
}

RequestRoad::Step RequestRoad::Admit() {
    // After a failed upgrade nobody can log in, and a reboot is the only way out.
    if (Is(Operation::ForceReboot) && (m_loggedIn || m_status == DeviceStatus::UpgradeFailed)) ForceReboot();

    if (m_status == DeviceStatus::UpgradeFailed) {
        rl_log_debug("%s phone upgrade failed...", "Process");
        ShowPhoneInUse();
        return Step::GoOn;
    }
    if (IsUpgrading(m_status)) return AdmitWhileUpgrading();

    if (Is(Operation::CreateSession)) LogIn();
    return m_loggedIn ? Step::GoOn : AdmitWithoutLogin();
}

RequestRoad::Step RequestRoad::AdmitWhileUpgrading() {
    rl_log_debug("%s phone upgrading...", "Process");
    switch (RuleOf(m_kind).whileUpgrading) {
        case WhileUpgrading::Answered: break;
        case WhileUpgrading::AnsweredWithLogin:
            if (m_loggedIn) break;
            [[fallthrough]];
        case WhileUpgrading::PhoneInUse:
            rl_log_debug("%s phone is upgrading...", "Process");
            ShowPhoneInUse();
            return Step::GoOn;
    }
    if (!m_loggedIn) return AdmitStatusPoll();
    if (m_kind == RequestKind::FirmwareImage) {
        const StatusLock lock;
        rl_log_debug("%s fcgiserver will read rom from lighttpd", "Process");
        CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::Reading;
    }
    return Step::GoOn;
}

RequestRoad::Step RequestRoad::AdmitWithoutLogin() {
    switch (RuleOf(m_kind).withoutLogin) {
        case WithoutLogin::StatusPagesOnly: break;
        case WithoutLogin::EmptyFragment: return ResponseInvalidDivCont();
        case WithoutLogin::Served:
            // The language has been chosen, and a failed log-in has put in its values.
            if (m_kind != RequestKind::PasswordChange) return LocateToLogin();
            CHttpSessionManager::GetInstance()->ReSetCurChoosed();
            return Step::GoOn;  // as far as AdmitPasswordChange
        default: return LocateToLogin();
    }
    const bool hasTemporarySession = CurrentSession() != nullptr;
    if (AdmitStatusPoll() == Step::Answered) return Step::Answered;

    // The browser that was following a reboot or an upgrade lost its session with it.
    if (!hasTemporarySession && AsksForStatus() && !std::exchange(m_memory.temporarySessionMade, true)) {
        const std::string& name = m_cookies.rebootUserName;
        const bool isSecond = !name.empty() && name == WebAccount::Second().Name();
        AddNewSession(/*keepForever=*/true, name, isSecond ? WebAccount::Second() : WebAccount::First());
        rl_log_info("temporarily add a new session after reboot or upgrade");
    }
    return Step::GoOn;
}

// Some pages answer any fragment name, so the page must be one of those that such polls are meant for.
RequestRoad::Step RequestRoad::AdmitStatusPoll() {
    if (FindModel<StatusPollTarget>(DataPath()) != nullptr) return Step::GoOn;
    rl_log_warn("invalid get div cont with no session");
    return ResponseInvalidDivCont();
}

bool RequestRoad::PassesGuard(const std::string& name, const std::function<bool()>& hasRightPassword) {
    const std::string address = RemoteAddress();
    rl_log_debug("%s, %d remoteIP = %s", __func__, __LINE__, address.c_str());
    if (CheckLockAndTell(address)) return false;
    if (!hasRightPassword()) {
        RecordFailure(name);
        m_values.Put("LoginStatus", static_cast<int>(LoginStatus::Wrong));
        return false;
    }
    m_memory.loginGuard.Forget(address);
    return true;
}

// At the log's usual level, since someone may be guessing; the password never.
void RequestRoad::RecordFailure(const std::string& name) {
    const std::string address = RemoteAddress();
    rl_log_err("wrong password for the web account \"%.64s\" from %s", name.c_str(), address.c_str());
    m_memory.loginGuard.RecordFailure(address);
}

RequestRoad::Step RequestRoad::AdmitPasswordChange(const std::string& change) {
    const auto hasRightPassword = [&] {
        std::string name;
        if (!fcgiCom::WithRightPwd(change, name)) return false;
        const auto account = WebAccount::Find(name);
        return account && account->IsEnabled();
    };
    const bool admitted = FindModel<PasswordChangeTarget>(m_modelPath) != nullptr &&
                          PassesGuard(PostedValue(change, "cUserName").value_or(""), hasRightPassword);
    return admitted ? Step::GoOn : LocateToLogin();
}

// Either account's password changes with its current one, and so a logged-in browser could guess the other's. The
// page itself refuses a wrong one; a right one clears no count, since the browser may know its own.
RequestRoad::Step RequestRoad::GuardPasswordChange(const std::string& body) {
    if (!PostedValue(body, "cCurrentPasswd") || FindModel<PasswordChangeTarget>(m_modelPath) == nullptr) {
        return Step::GoOn;
    }
    const std::string address = RemoteAddress();
    if (CheckLockAndTell(address)) return LocateToLogin();
    if (std::string name; !fcgiCom::WithRightPwd(body, name)) RecordFailure(name);
    return Step::GoOn;
}

// Asking renews a lock, and the log-in page is told of it.
bool RequestRoad::CheckLockAndTell(const std::string& address) {
    if (!m_memory.loginGuard.IsLocked(address)) return false;
    m_values.Put("LoginStatus", static_cast<int>(LoginStatus::Locked));
    return true;
}

void RequestRoad::LogIn() {
    // The credential is for this request alone, and one that another page of this address planted goes with it.
    const bool secure = CameOverHttps(m_request);
    fcgiCom::WriteReply(ExpiredCookieLines("UserName", secure) + ExpiredCookieLines("Password", secure));
    const std::string name = fcgiCom::ReplaceSelfTrans(m_cookies.userName);
    const auto account = WebAccount::Find(name);
    rl_log_debug("%s, %d user keyId = 0x%x", __func__, __LINE__, account ? account->NameKey() : 0);

    m_params.operation = Operation::None;
    if (!PassesGuard(name, [&] { return WebAccount::LogIn(name, m_cookies.password).has_value(); })) {
        PutLoginValues();
        m_modelPath = m_viewPath = page_path::kLogin;
        return;
    }
    rl_log_debug("user password pass now login in...");
    AddNewSession(/*keepForever=*/false, name, *account);
    rl_log_debug("%s, %d, current user type = %s", __func__, __LINE__, account->Type().c_str());
    m_loggedIn = true;
    m_memory.temporarySessionMade = false;
    m_modelPath = m_viewPath = m_params.destUrl.empty() ? page_path::kHome : m_params.destUrl;
}

void RequestRoad::AddNewSession(bool keepForever, const std::string& userName, const WebAccount& account) {
    CHttpSession* session = CHttpSessionManager::GetInstance()->AddSession(keepForever, account);
    session->SetCurUserName(userName);
    session->SetCurUserType(account.Type());
    m_values.Put("SessionIdNow", kSessionMade);
    SetSessionCookie(session->GetIDStr());
}

// Written ahead of the reply's own header.
void RequestRoad::SetSessionCookie(const std::string& id) {
    fcgiCom::WriteReply(SessionCookieLine(id, CameOverHttps(m_request)));
}

void RequestRoad::PutLoginValues() {
    // A change of language is no destination of its own: it brings along the one that the log-in page had.
    std::string destination = m_destination.pagePath;
    if (destination == page_path::kLoginLanguage && !m_params.destUrl.empty()) destination = m_params.destUrl;
    rl_log_debug("original URL is %s", destination.c_str());
    SetDestJump(destination);
    m_values.Put("LoginStatus", static_cast<int>(LoginStatus::None));
    PutWebLanguages(m_values);
}

RequestRoad::Step RequestRoad::LocateToLogin() {
    rl_log_info("locate to login page...");
    PutLoginValues();
    m_viewPath = page_path::kLogin;
    m_params.operation = Operation::None;
    Reply();
    return Step::Answered;
}

RequestRoad::Step RequestRoad::ResponseInvalidDivCont() {
    fcgiCom::WriteReply(kHtmlHeader);
    fcgiCom::WriteReply("\n<form name='hiddenValForm_Div'>\n<input id=hcInvalidFlag type=hidden value=1>\n</form>\n");
    return Step::Answered;
}
