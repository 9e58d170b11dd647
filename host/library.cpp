#include "host/library.h"

#include <new>

#include "framework/controller/controller.h"
#include "framework/messages/msg_action.h"
#include "framework/sessions/session_manager.h"
#include "platform/include/timer.h"

LoadedLibrary::LoadedLibrary() {
    rl_log_reset_level(ReadNumber(setting::kLogLevel, RL_ERR));
    CIPCMsgAction::s_MutexForIPC = m_statusMutex.get();
    g_mutexForSess = m_sessionMutex.get();
    CHttpSessionManager::GetInstance();

    fcgiCom::fcgi_servlets_show_version();
    CFcgiController::GetInstance()->LoadSrvlets("/app/resources/www/views.xml", "/app/resources/www/models.xml");
    if (ipc_init(static_cast<int>(Process::Web), CIPCMsgAction::ipc_handle, CIPCMsgAction::GetInstance()) != 0) {
        rl_log_crit("cannot join the message bus");
    }
}

LoadedLibrary::~LoadedLibrary() {
    // No other thread may be inside a servlet when it goes.
    ipc_exit();
    stop_timers();
    CFcgiController::GetInstance()->UnloadSrvlets();
}

namespace {

constexpr size_t kReplyPiece = 32 << 10;

ssize_t Collect(void* reply, const char* data, size_t size) {
    static_cast<std::string*>(reply)->append(data, size);
    return static_cast<ssize_t>(size);
}

}  // namespace

BoundStreams::BoundStreams(void* body, cookie_read_function_t* readBody, std::string& reply)
    : m_input(fopencookie(body, "r", {readBody, nullptr, nullptr, nullptr})),
      m_output(fopencookie(&reply, "w", {nullptr, Collect, nullptr, nullptr})) {
    if (!m_input || !m_output) throw std::bad_alloc();
    // A page reaches the reply in a few large pieces, not in one for every write.
    setvbuf(m_output.get(), nullptr, _IOFBF, kReplyPiece);
    stdin = m_input.get();
    stdout = m_output.get();
}

BoundStreams::~BoundStreams() {
    stdin = m_formerInput;
    stdout = m_formerOutput;
}
