#include "framework/controller/request_road.h"

#include <set>

#include "framework/http/escaping.h"
#include "framework/messages/msg_action.h"
#include "framework/pages/languages.h"
#include "framework/pages/model_base.h"
#include "framework/pages/per_session.h"
#include "framework/pages/view_base.h"
#include "framework/servlets/servlet_trees.h"
#include "framework/sessions/session_manager.h"
#include "framework/shell/common_data.h"
#include "platform/include/timer.h"

namespace {

constexpr int kRebootDelaySeconds = 2;

// Whether a fragment must wait while the device is in a call or being provisioned.
bool CheckGetDivDataConflict(const std::string& divName) {
    if (divName == "divExportLog" || divName == "divExportPCAP") {
        rl_log_info("special process for export log/pcap %s", divName.c_str());
        return false;
    }
    return divName == "divReboot" || divName == "divResetFactory" || divName.find("divExport") != std::string::npos;
}

int on_timer_reboot() {
    rl_log_crit("%s, force reboot from web", __func__);
    return rl_system_ex("reboot", 5, 3);
}

// All that a browser without a log-in may post to the web accounts page: one change of one password.
std::string PasswordChangeOnly(const std::string& body) {
    std::set<std::string> missing = {"cUserName", "cCurrentPasswd", "cNewPasswd"};
    std::string change;
    for (const auto& [name, value] : EscapedPairs(body)) {
        if (missing.erase(name) == 1) change.append(name).append("=").append(value).append("&");
    }
    return change;
}

}  // namespace

RequestRoad::RequestRoad(RoadMemory& memory, FCGX_Request* request) : m_memory(memory), m_request(request) {
    const StatusLock lock;
    CIPCMsgAction::GetInstance()->m_requestRunning = true;
    ForgetSessionlessValues();
}

RequestRoad::~RequestRoad() {
    ForgetSessionlessValues();
    CHttpSessionManager::GetInstance()->EndRequest();
}

int RequestRoad::Run() {
    m_destination = GetReqDestId(m_request);
    m_params = GetOperationParams(m_request);
    m_kind = KindOfRequest();
    if (RefuseMethodOrHost() == Step::Answered) return -1;
    FindSession();
    if (AnswerWithoutPage() == Step::Answered) return -1;
    if (m_params.pingDestination) GetCommonDataControl()->SetPingDestination(*m_params.pingDestination);
    ChangeLoginLanguage();

    m_modelPath = m_destination.pagePath;
    m_viewPath = m_params.destUrl.empty() ? m_modelPath : m_params.destUrl;
    if (LogOut() == Step::Answered) return 0;
    m_status = GetDeviceStatus();
    rl_log_debug("desOperation=%s, destURL= %s, phone status = %d", NameOf(m_params.operation),
                 m_params.destUrl.c_str(), static_cast<int>(m_status));

    if (Admit() == Step::Answered) return 0;
    NoteRequest();
    HoldBackWhileBusy();
    if (Save() == Step::Answered) return 0;
    FillValues();
    const int result = Reply();
    Finish();
    return result;
}

RequestRoad::Step RequestRoad::AnswerWithoutPage() {
    if (m_request.IsOversizedForm()) {
        rl_log_err("form of %zu bytes refused", m_request.GetContentLength());
        fcgiCom::WriteReply("Status: 413 Content Too Large\r\n\r\n");
        return Step::Answered;
    }
    const std::string& query = m_destination.query;
    if (RefuseCrossSite() == Step::Answered || RefuseUnmarked() == Step::Answered) return Step::Answered;
    const bool isAction = IsAction();
    if (isAction && !ProcessPwdEncrypt(query)) {
        m_memory.actions.Serve(query, m_loggedIn, m_memory.doorGuard, RemoteAddress());
    }

    rl_log_debug("Refresh 2nd Num %s", m_destination.refRand.c_str());
    if (!isAction && !m_destination.pagePath.empty()) return Step::GoOn;
    rl_log_info("Dispatch: request URL <= 0");
    return Step::Answered;
}

// Anyone may choose the language of the log-in page, and so nothing else of the post reaches the model.
void RequestRoad::ChangeLoginLanguage() {
    if (m_kind != RequestKind::LanguageChoice) return;
    const auto language = PostedValue(m_request.ReadShortContent(), "cWebLanguage");
    if (!language || !IsWebLanguage(*language)) return;
    if (auto* model = FindModel<CModelBase>(page_path::kTimeAndLanguage)) {
        std::string body = "cWebLanguage=" + *language;
        model->SetCfgData(body);
    }
}

void RequestRoad::ForceReboot() {
    Broadcast(Message::ReleaseResources);
    CIPCMsgAction::s_iRebootCheck = RebootCheck::UnderWay;
    TIMER_T* timer = create_timer();
    if (timer == nullptr) {
        rl_log_crit("%s time out object create failed!!", "Process");
        return;
    }
    timer->expiry = static_cast<int>(GetTimeNow().tv_sec + kRebootDelaySeconds);
    timer->callback = on_timer_reboot;
    set_timer(timer);
}

void RequestRoad::NoteRequest() {
    if (Is(Operation::ModifyPwd)) rl_log_info("web modify the password!");
    if (Is(Operation::ModifyBasePIN)) rl_log_info("Base PIN Modification!");
    if (Is(Operation::ModifyPwd) || Is(Operation::ModifyBasePIN)) m_params.operation = Operation::Submit;

    CHttpSession* session = CurrentSession();
    if (session == nullptr) {
        rl_log_err("pSession NULL at this stage, not OK!");
        return;
    }
    // A page that shows a status asks for it again and again by itself, which is no sign that anyone is there.
    if (m_request.GetOptionalParam("HTTP_X_PAGE_POLL") != "1") CHttpSessionManager::GetInstance()->TouchCurSession();
    if (AsksForStatus()) m_values.Put("SessionIdNow", kSessionMade);
    if (session->SetSameReq(m_destination.refRand)) ShowPhoneInUse();
}

void RequestRoad::HoldBackWhileBusy() {
    const bool talking = m_status == DeviceStatus::Talking;
    if (!talking && m_status != DeviceStatus::Provisioning) return;

    const bool changes =
        Is(Operation::Submit) || Is(Operation::Delete) || Is(Operation::Upload) || Is(Operation::Upgrade);
    if (changes || (!talking && Is(Operation::None))) {
        ShowPhoneInUse();
        if (CHttpSession* session = CurrentSession()) session->SetBindReqsStatus(m_destination.refRand);
        rl_log_info("%s phone is %s...", "Process", talking ? "talking" : "autop config upgrading");
    }
    if (Is(Operation::GetDivContent) && CheckGetDivDataConflict(m_params.divName)) {
        rl_log_info("%s phone is %s... get div data confict!, will return a status to div html", "Process",
                    talking ? "talking" : "config upgrading");
        m_values.Put("PhoneUse_Div", "true");
        m_skipFragment = true;
    }
}

RequestRoad::Step RequestRoad::Save() {
    rl_log_debug("dest Operation is %s", NameOf(m_params.operation));
    const bool binds = Is(Operation::Submit) || Is(Operation::Delete) || Is(Operation::Upload);
    if (!binds && !Is(Operation::AECSetting) && !Is(Operation::Upgrade)) return Step::GoOn;

    std::string body = m_request.ReadShortContent();
    if (!m_loggedIn) body = PasswordChangeOnly(body);
    const Step admitted = m_loggedIn ? GuardPasswordChange(body) : AdmitPasswordChange(body);
    if (admitted == Step::Answered) return Step::Answered;

    auto* model = FindModel<CModelBase>(m_modelPath);
    if (Is(Operation::Upgrade) && (model != nullptr || IsUpgrading(m_status))) {
        rl_log_debug("[UPGD] enter upgrade route");
        CModelBase::UpgradePhone(m_request);
        return Step::GoOn;
    }
    if (model == nullptr) return Step::GoOn;

    if (CHttpSession* session = CurrentSession(); session != nullptr && binds) {
        session->SetBindReqsStatus(m_destination.refRand);
    }
    const int result =
        Is(Operation::Upload) ? model->UploadFile(m_request, m_params.destUpFile) : model->SavePost(body);

    CIPCMsgAction::GetInstance()->m_submitDone = true;
    ShowPhoneInUse();
    m_values.Put("UploadFileResult", result);
    const CHttpSession* session = CurrentSession();  // the save may have ended it
    m_values.Put("ReturnBackRand", session != nullptr ? session->GetTheRequestRandID() : 0);
    return Step::GoOn;
}

void RequestRoad::FillValues() {
    rl_log_debug("get data route");
    auto* model = FindModel<CModelBase>(DataPath());
    rl_log_debug("get data pModel=%p", static_cast<void*>(model));
    if (model == nullptr || m_skipFragment) return;
    const int result =
        Is(Operation::GetDivContent) ? model->GetDivCfgData(m_values, m_params.divName) : model->GetCfgData(m_values);
    if (result != 0) rl_log_info("get cfg data failed");
}

int RequestRoad::Reply() {
    auto* view = dynamic_cast<CHttpViewBase*>(CViewController::GetInstance()->GetSrvlet(m_viewPath));
    if (view == nullptr) return -1;
    if (Is(Operation::GetDivContent)) return view->ResponseDivCont(m_values);
    const int result = view->ResponsePage(m_response, m_values);
    m_response.flush();
    return result;
}

void RequestRoad::Finish() {
    rl_log_info("response page time total %f", GetDiffTime(m_start));
    {
        // The requests of an upgrade count as one long request.
        constexpr int kPollsOfAnUpgrade = 2;
        const StatusLock lock;
        bool goesOn = GetDeviceStatus() == DeviceStatus::UpgradeFailed || m_params.divName == "divStartUpgrade" ||
                      Is(Operation::Upgrade);
        if (!goesOn && m_params.divName == "divUpgradeStatus" && m_memory.upgradeStatusPolls < kPollsOfAnUpgrade) {
            ++m_memory.upgradeStatusPolls;
            goesOn = true;
        }
        CIPCMsgAction::GetInstance()->m_requestRunning = goesOn;
    }
    if (CHttpSession* session = CurrentSession()) session->ResetBindReqsStatus();
}

void RequestRoad::ShowPhoneInUse() {
    m_modelPath = m_viewPath = page_path::kPhoneInUse;
    m_params.operation = Operation::None;
    SetDestJump(m_destination.pagePath);
}

void RequestRoad::SetDestJump(const std::string& path) { m_values.Put("DestURL", fcgiCom::TransForShow(path)); }

bool RequestRoad::AsksForStatus() const {
    const std::string& name = m_params.divName;
    return name == "divUpgradeStatus" || name == "divRebootStatus" || name == "divCheckPhoneStatus";
}

std::string RequestRoad::DataPath() const {
    return m_viewPath.starts_with(page_path::kKeys) ? page_path::kKeys : m_viewPath;
}
