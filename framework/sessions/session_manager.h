#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/security/digests.h"
#include "framework/sessions/session.h"

// Guards the session table and the touch times. The host makes it; only the session manager takes it.
extern RL_MUTEX* g_mutexForSess;

// 1 while a packet capture runs, during which no session expires. The capture's thread writes it.
extern "C" std::atomic<int> pcap_thread_status;

// All sessions, one of which is current: that of the request being served, or last served.
class CHttpSessionManager {
public:
    static CHttpSessionManager* GetInstance();

    // The host's timer entry, for any thread: drops the sessions that have been idle for too long.
    static int OnTimer();

    // For the request thread. The session that these make current is safe from the timer until EndRequest.
    CHttpSession* AddSession(bool keepForever);
    CHttpSession* FindSession(const std::string& id);
    void EndRequest();

    // Null when the request has none. Do not keep it across ClearCurSession or ClearAllSessions.
    CHttpSession* GetCurChoosed();
    void ReSetCurChoosed();
    void ClearCurSession();
    void ClearAllSessions();
    void ShowAllSessions();

    // For any thread. TouchCurSession is false, and CurSessionId "", when there is no current session.
    bool TouchCurSession();
    std::string CurSessionId();
    bool IsLoggedIn(const std::string& id);

    // Sets the device's clock so that the jump does not expire the current session.
    bool SetClock(time_t seconds);

    // Seconds, as IdleLimitOf takes them.
    void SetMaxInactiveInterval(int seconds);
    int GetMaxInactiveInterval();

private:
    CHttpSessionManager();
    // Under the lock.
    CHttpSession* Find(const std::string& id);

    // By the digest of their id, so that finding one takes no longer for a guess that begins like a stored id.
    std::map<Sha256Digest, CHttpSession> m_sessions;
    CHttpSession* m_current = nullptr;
    bool m_currentInUse = false;
    int m_idleLimit;
};

// The idle limit that `text` gives in whole seconds, when it is one that a session may have: a minute to 30 days.
std::optional<int> IdleLimitOf(std::string_view text);

inline CHttpSession* CurrentSession() { return CHttpSessionManager::GetInstance()->GetCurChoosed(); }
