#include "framework/messages/msg_action.h"

#include <sys/wait.h>

#include <thread>

#include "framework/controller/controller.h"
#include "framework/servlets/roles.h"
#include "framework/servlets/servlet_trees.h"
#include "framework/sessions/session_manager.h"
#include "framework/uploads/upgrader.h"

namespace {

constexpr int kClockSynchronised = 3;  // a Message::SystemEvent
constexpr auto kReleasePause = std::chrono::seconds(2);

void KeepSessionOverClockJump() {
    const bool touched = CHttpSessionManager::GetInstance()->TouchCurSession();
    rl_log_debug("Session Now=%x", touched);
    if (touched) rl_log_info("SNTP changed time refresh the time");
}

void AnswerSessionQuestion() {
    const std::string id = CHttpSessionManager::GetInstance()->CurSessionId();
    if (id.empty()) {
        Send(Process::Sip, Message::WebSessionAnswer, -1);
    } else {
        SendText(Process::Sip, Message::WebSessionAnswer, id);
    }
}

}  // namespace

CIPCMsgAction* CIPCMsgAction::GetInstance() {
    static CIPCMsgAction instance;
    return &instance;
}

void CIPCMsgAction::ipc_handle(IPC_MSG* message, void* user) {
    auto& self = *static_cast<CIPCMsgAction*>(user);
    const auto id = static_cast<Message>(message->id);
    if (id != Message::DisplayChanged && id != Message::LedBitsChanged) {
        rl_log_info("recv ipc msg id = %x, from process = %x msg->param1 = %x, msg->param2 = %x", message->id,
                    message->sender, message->param1, message->param2);
    }
    if (static_cast<Process>(message->sender) == Process::Web) return;

    switch (id) {
        case Message::LogLevelChanged: rl_log_reset_level(message->param1); break;
        case Message::UpgraderState: self.OnUpgraderState(*message); break;
        case Message::ProvisioningState: self.OnProvisioningState(*message); break;
        case Message::ActionAnswer: CFcgiController::GetInstance()->SetProcessActionResult(message->param1); break;
        case Message::WebSessionQuestion: AnswerSessionQuestion(); break;
        case Message::ReleaseResources: {
            rl_log_info("receive message to kill self from others");
            const StatusLock lock;
            self.ReleaseSrvletsInnerResources();
            break;
        }
        case Message::SectionChanged:
            if (static_cast<Section>(message->param1) == Section::Contacts) {
                rl_log_info("contacts data has been changed from phone!");
            }
            if (static_cast<Section>(message->param1) == Section::Status) {
                const StatusLock lock;
                fcgiCom::KeepUpgradeFailure();
            }
            break;
        case Message::SystemEvent:
            if (message->param1 == kClockSynchronised) KeepSessionOverClockJump();
            break;
        case Message::CardLearned:
            if (auto* users = FindModel<CardReaderListener>(kDoorUsersPath)) users->SetRFCardCode(message->data);
            break;
        case Message::AdminCardChanged:
            if (auto* users = FindModel<CardReaderListener>(kDoorUsersPath))
                users->SetAdminActive(message->param1 != 0);
            break;
        case Message::LedBitsChanged:
            if (auto* simulator = FindModel<PhoneLedListener>(kPhoneSimulatorPath)) {
                simulator->OnLedBits(static_cast<unsigned char>(message->data[0]));
            }
            break;
        default: break;
    }
}

void CIPCMsgAction::OnUpgraderState(const IPC_MSG& message) {
    const auto report = static_cast<UpgraderReport>(message.param1);
    if (report < UpgraderReport::PrepareFailed || report > UpgraderReport::Aborted) return;
    rl_log_info("BROAD_ID_UPGRADER recv ipc msg id = %x, msg->param1 = %x, msg->param2 = %x", message.id,
                message.param1, message.param2);

    {
        const StatusLock lock;
        if (report == UpgraderReport::Accepted) {
            s_iUpgradeCheck = UpgradeCheck::Accepted;
            ReleaseSrvletsInnerResources();
            return;
        }
        // The status first: the request that waits for the check goes on to show it.
        fcgiCom::SetCfgUpgradeStatusFailed();
        s_iUpgradeCheck = report == UpgraderReport::PrepareFailed ? UpgradeCheck::PrepareFailed : UpgradeCheck::Failed;
    }
    // The old firmware stays, and with it the door's work.
    fcgiCom::StartStoppedApplications();
}

void CIPCMsgAction::OnProvisioningState(const IPC_MSG& message) {
    AutoPCheck check{};
    switch (static_cast<ProvisioningReport>(message.param1)) {
        case ProvisioningReport::Applied: check = AutoPCheck::Applied; break;
        case ProvisioningReport::Failed: check = AutoPCheck::Failed; break;
        case ProvisioningReport::Unchanged: check = AutoPCheck::Unchanged; break;
        case ProvisioningReport::Running: check = AutoPCheck::Running; break;
        default: return;
    }
    rl_log_info("BROAD_ID_AUTOP recv ipc msg id = %x, msg->param1 = %x dat=%s", message.id, message.param1,
                message.data);

    const StatusLock lock;
    s_iAutoPCheck = check;
    if (check == AutoPCheck::Failed) m_autoPFailureReason = message.data;
}

// The caller's lock shows that no upload is being written, and the pause keeps requests from starting another.
void CIPCMsgAction::ReleaseSrvletsInnerResources() {
    std::this_thread::sleep_for(kReleasePause);
    m_released = true;
}

int SystemReturnCheck(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1; }
