#include "framework/sessions/session_manager.h"

#include "framework/scoped_lock.h"
#include "framework/security/digests.h"
#include "platform/include/util/text.h"

RL_MUTEX* g_mutexForSess = nullptr;
std::atomic<int> pcap_thread_status = 0;

namespace {

constexpr int kDefaultIdleLimit = 14400;
constexpr int kShortestIdleLimit = 60;
constexpr int kLongestIdleLimit = 30 * 24 * 60 * 60;
constexpr size_t kIdLength = 16;
constexpr std::string_view kIdAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

std::optional<int> IdleLimitOf(std::string_view text) {
    const auto seconds = util::ParseInt(text);
    if (!seconds || *seconds < kShortestIdleLimit || *seconds > kLongestIdleLimit) return std::nullopt;
    return seconds;
}

// A stored limit that no page would take, such as 0, would end every session at once.
CHttpSessionManager::CHttpSessionManager()
    : m_idleLimit(IdleLimitOf(ReadSetting(setting::kSessionTimeOut)).value_or(kDefaultIdleLimit)) {}

CHttpSessionManager* CHttpSessionManager::GetInstance() {
    static CHttpSessionManager manager;
    return &manager;
}

int CHttpSessionManager::OnTimer() {
    const DeviceStatus status = GetDeviceStatus();
    const bool paused = IsUpgrading(status) || status == DeviceStatus::UpgradeFailed || pcap_thread_status == 1;

    CHttpSessionManager& manager = *GetInstance();
    const ScopedLock lock(g_mutexForSess);
    for (auto entry = manager.m_sessions.begin(); entry != manager.m_sessions.end();) {
        CHttpSession& session = entry->second;
        const bool isCurrent = &session == manager.m_current;
        if (paused) session.RefreshTouchTime();
        if (paused || (isCurrent && manager.m_currentInUse) || !session.IsTimeOut(manager.m_idleLimit)) {
            ++entry;
            continue;
        }
        rl_log_info("time out clear session");
        if (isCurrent) manager.m_current = nullptr;
        entry = manager.m_sessions.erase(entry);
    }
    return 0;
}

CHttpSession* CHttpSessionManager::AddSession(bool keepForever) {
    const std::string id = RandomText(kIdLength, kIdAlphabet);
    const ScopedLock lock(g_mutexForSess);
    m_current = &m_sessions.try_emplace(Sha256(id), id, keepForever).first->second;
    m_currentInUse = true;
    rl_log_info("session added");
    return m_current;
}

CHttpSession* CHttpSessionManager::FindSession(const std::string& id) {
    const ScopedLock lock(g_mutexForSess);
    CHttpSession* session = Find(id);
    if (session == nullptr) return nullptr;
    rl_log_debug("session found");
    m_currentInUse = true;
    return m_current = session;
}

void CHttpSessionManager::EndRequest() {
    const ScopedLock lock(g_mutexForSess);
    m_currentInUse = false;
}

CHttpSession* CHttpSessionManager::GetCurChoosed() {
    const ScopedLock lock(g_mutexForSess);
    return m_current;
}

void CHttpSessionManager::ReSetCurChoosed() {
    const ScopedLock lock(g_mutexForSess);
    m_current = nullptr;
}

void CHttpSessionManager::ClearCurSession() {
    const ScopedLock lock(g_mutexForSess);
    if (m_current == nullptr) return;
    rl_log_debug("ClearCurSession erase");
    m_sessions.erase(Sha256(m_current->GetIDStr()));
    m_current = nullptr;
}

void CHttpSessionManager::ClearAllSessions() {
    const ScopedLock lock(g_mutexForSess);
    for (size_t i = 0; i < m_sessions.size(); ++i) rl_log_debug("ClearAllSessions erase");
    m_sessions.clear();
    m_current = nullptr;
}

void CHttpSessionManager::ShowAllSessions() {
    const ScopedLock lock(g_mutexForSess);
    rl_log_debug("session now number=%zu", m_sessions.size());
    for (size_t i = 0; i < m_sessions.size(); ++i) rl_log_debug("session %zu is stored", i);
}

bool CHttpSessionManager::TouchCurSession() {
    const ScopedLock lock(g_mutexForSess);
    if (m_current != nullptr) m_current->RefreshTouchTime();
    return m_current != nullptr;
}

std::string CHttpSessionManager::CurSessionId() {
    const ScopedLock lock(g_mutexForSess);
    return m_current != nullptr ? m_current->GetIDStr() : "";
}

bool CHttpSessionManager::IsLoggedIn(const std::string& id) {
    const ScopedLock lock(g_mutexForSess);
    const CHttpSession* session = Find(id);
    return session != nullptr && !session->GetKeepForever();
}

bool CHttpSessionManager::SetClock(time_t seconds) {
    const ScopedLock lock(g_mutexForSess);
    const timeval now{seconds, 0};
    const bool set = rl_settimeofday(&now) == 0;
    if (m_current != nullptr) m_current->RefreshTouchTime();
    return set;
}

CHttpSession* CHttpSessionManager::Find(const std::string& id) {
    const auto found = id.empty() ? m_sessions.end() : m_sessions.find(Sha256(id));
    return found != m_sessions.end() ? &found->second : nullptr;
}

void CHttpSessionManager::SetMaxInactiveInterval(int seconds) {
    const ScopedLock lock(g_mutexForSess);
    m_idleLimit = seconds;
}

int CHttpSessionManager::GetMaxInactiveInterval() {
    const ScopedLock lock(g_mutexForSess);
    return m_idleLimit;
}
