#include "framework/sessions/session_manager.h"

#include <algorithm>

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
    : m_accounts{StateOf(WebAccount::First()), StateOf(WebAccount::Second())},
      m_idleLimit(IdleLimitOf(ReadSetting(setting::kSessionTimeOut)).value_or(kDefaultIdleLimit)) {}

CHttpSessionManager* CHttpSessionManager::GetInstance() {
    static CHttpSessionManager manager;
    return &manager;
}

int CHttpSessionManager::OnTimer() {
    const DeviceStatus status = GetDeviceStatus();
    const bool paused = IsUpgrading(status) || status == DeviceStatus::UpgradeFailed || pcap_thread_status == 1;

    CHttpSessionManager& manager = *GetInstance();
    const ScopedLock lock(g_mutexForSess);
    for (auto entry = manager.m_entries.begin(); entry != manager.m_entries.end();) {
        const auto next = std::next(entry);
        CHttpSession& session = entry->session;
        if (paused) session.RefreshTouchTime();
        const bool inUse = manager.m_currentInUse && entry == manager.m_current;
        if (!paused && !inUse && session.IsTimeOut(manager.m_idleLimit)) {
            rl_log_info("time out clear session");
            manager.Erase(entry);
        }
        entry = next;
    }
    return 0;
}

CHttpSession* CHttpSessionManager::AddSession(bool keepForever, const WebAccount& account) {
    const std::string id = RandomText(kIdLength, kIdAlphabet);
    const Sha256Digest digest = Sha256(id);
    const ScopedLock lock(g_mutexForSess);
    if (m_entries.size() >= kMostSessions) {
        rl_log_info("session idle longest replaced");
        Erase(Replaced(account.NameKey()));
    }
    m_current = m_entries.insert(m_entries.end(), Entry{digest, account.NameKey(), CHttpSession(id, keepForever)});
    m_byDigest[digest] = m_current;
    m_currentInUse = true;
    rl_log_info("session added");
    return &m_current->session;
}

CHttpSession* CHttpSessionManager::FindSession(const std::string& id) {
    const ScopedLock lock(g_mutexForSess);
    EndSessionsOfChangedAccounts();
    const auto found = Find(id);
    if (found == m_entries.end()) return nullptr;
    rl_log_debug("session found");
    m_current = found;
    m_currentInUse = true;
    return &found->session;
}

void CHttpSessionManager::EndRequest() {
    const ScopedLock lock(g_mutexForSess);
    m_currentInUse = false;
    EndSessionsOfChangedAccounts();
}

CHttpSession* CHttpSessionManager::GetCurChoosed() {
    const ScopedLock lock(g_mutexForSess);
    return m_current != m_entries.end() ? &m_current->session : nullptr;
}

void CHttpSessionManager::ReSetCurChoosed() {
    const ScopedLock lock(g_mutexForSess);
    m_current = m_entries.end();
}

void CHttpSessionManager::ClearCurSession() {
    const ScopedLock lock(g_mutexForSess);
    if (m_current == m_entries.end()) return;
    rl_log_debug("ClearCurSession erase");
    Erase(m_current);
}

void CHttpSessionManager::ClearAllSessions() {
    const ScopedLock lock(g_mutexForSess);
    for (size_t i = 0; i < m_entries.size(); ++i) rl_log_debug("ClearAllSessions erase");
    m_entries.clear();
    m_byDigest.clear();
    m_current = m_entries.end();
}

void CHttpSessionManager::ShowAllSessions() {
    const ScopedLock lock(g_mutexForSess);
    rl_log_debug("session now number=%zu", m_entries.size());
}

bool CHttpSessionManager::TouchCurSession() {
    const ScopedLock lock(g_mutexForSess);
    if (m_current == m_entries.end()) return false;
    Touch(m_current);
    return true;
}

std::string CHttpSessionManager::CurSessionId() {
    const ScopedLock lock(g_mutexForSess);
    return m_current != m_entries.end() ? m_current->session.GetIDStr() : "";
}

bool CHttpSessionManager::IsLoggedIn(const std::string& id) {
    const ScopedLock lock(g_mutexForSess);
    EndSessionsOfChangedAccounts();
    const auto found = Find(id);
    return found != m_entries.end() && !found->session.GetKeepForever();
}

bool CHttpSessionManager::SetClock(time_t seconds) {
    const ScopedLock lock(g_mutexForSess);
    const timeval now{seconds, 0};
    const bool set = rl_settimeofday(&now) == 0;
    if (m_current != m_entries.end()) Touch(m_current);
    return set;
}

CHttpSessionManager::Entries::iterator CHttpSessionManager::Find(const std::string& id) {
    const auto found = id.empty() ? m_byDigest.end() : m_byDigest.find(Sha256(id));
    return found != m_byDigest.end() ? found->second : m_entries.end();
}

CHttpSessionManager::Entries::iterator CHttpSessionManager::Replaced(int loggingIn) {
    std::map<int, size_t> held;
    for (const Entry& entry : m_entries) ++held[entry.account];
    // On a tie the account that logs in gives up one of its own.
    int most = loggingIn;
    for (const auto& [account, count] : held) {
        if (count > held[most]) most = account;
    }
    const auto inUse = [&](const Entry& entry) { return m_currentInUse && &entry == &*m_current; };
    const auto found = std::ranges::find_if(m_entries, [&](const Entry& e) { return e.account == most && !inUse(e); });
    return found != m_entries.end() ? found : std::ranges::find_if_not(m_entries, inUse);
}

void CHttpSessionManager::Touch(Entries::iterator entry) {
    entry->session.RefreshTouchTime();
    m_entries.splice(m_entries.end(), m_entries, entry);
}

void CHttpSessionManager::Erase(Entries::iterator entry) {
    if (entry == m_current) m_current = m_entries.end();
    m_byDigest.erase(entry->digest);
    m_entries.erase(entry);
}

CHttpSessionManager::AccountState CHttpSessionManager::StateOf(const WebAccount& account) {
    return {Sha256(ReadSetting(account.PasswordAddress())), account.IsEnabled()};
}

void CHttpSessionManager::EndSessionsOfChangedAccounts() {
    const WebAccount accounts[] = {WebAccount::First(), WebAccount::Second()};
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        const AccountState now = StateOf(accounts[i]);
        if (now == m_accounts[i]) continue;
        m_accounts[i] = now;
        const int key = accounts[i].NameKey();
        rl_log_info("web account %d was switched off or given a new password: its sessions end", key);
        for (auto entry = m_entries.begin(); entry != m_entries.end();) {
            const auto next = std::next(entry);
            if (entry->account == key) Erase(entry);
            entry = next;
        }
    }
}

void CHttpSessionManager::SetMaxInactiveInterval(int seconds) {
    const ScopedLock lock(g_mutexForSess);
    m_idleLimit = seconds;
}

int CHttpSessionManager::GetMaxInactiveInterval() {
    const ScopedLock lock(g_mutexForSess);
    return m_idleLimit;
}
