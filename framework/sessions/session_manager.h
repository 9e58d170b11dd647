#pragma once

#include <array>
#include <atomic>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/security/digests.h"
#include "framework/security/web_accounts.h"
#include "framework/sessions/session.h"

// Guards the session table and the touch times. The host makes it; only the session manager takes it.
extern RL_MUTEX* g_mutexForSess;

// 1 while a packet capture runs, during which no session expires. The capture's thread writes it.
extern "C" std::atomic<int> pcap_thread_status;

// All sessions, one of which is current: that of the request being served, or last served.
//
// A session lasts only as long as its account stays as it was at the log-in: switching the account off, or storing a
// new password for it by any road, ends all of its sessions.
class CHttpSessionManager {
public:
    // What the table holds at most. A log-in beyond it replaces the session idle longest of the account that holds
    // the most, so that one account's log-ins never take another's below half the table.
    static constexpr size_t kMostSessions = 256;

    static CHttpSessionManager* GetInstance();

    // The host's timer entry, for any thread: drops the sessions that have been idle for too long.
    static int OnTimer();

    // For the request thread. The session that these make current is safe from the timer, and from being replaced,
    // until EndRequest.
    CHttpSession* AddSession(bool keepForever, const WebAccount& account);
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
    struct Entry {
        Sha256Digest digest;
        int account;  // the name key of its web account
        CHttpSession session;
    };
    using Entries = std::list<Entry>;

    // What the sessions of an account depend on.
    struct AccountState {
        Sha256Digest password;  // of the password as stored
        bool enabled;
        bool operator==(const AccountState&) const = default;
    };
    static AccountState StateOf(const WebAccount& account);

    CHttpSessionManager();
    // These are called under the lock.
    Entries::iterator Find(const std::string& id);
    // The session that a log-in of the account beyond the limit replaces.
    Entries::iterator Replaced(int loggingIn);
    void Touch(Entries::iterator entry);
    void Erase(Entries::iterator entry);
    // Ends the sessions of every account that has changed since the last call.
    void EndSessionsOfChangedAccounts();

    // In the order of their last touch: the one idle longest first. A lookup by the digest of the id takes no longer
    // for a guess that begins like a stored id.
    Entries m_entries;
    std::map<Sha256Digest, Entries::iterator> m_byDigest;
    Entries::iterator m_current = m_entries.end();
    bool m_currentInUse = false;
    std::array<AccountState, 2> m_accounts;  // the first account's and the second's, as last seen
    int m_idleLimit;
};

// The idle limit that `text` gives in whole seconds, when it is one that a session may have: a minute to 30 days.
std::optional<int> IdleLimitOf(std::string_view text);

inline CHttpSession* CurrentSession() { return CHttpSessionManager::GetInstance()->GetCurChoosed(); }
