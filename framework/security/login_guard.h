#pragma once

#include <ctime>
#include <string>
#include <vector>

// Three failures within 180 s lock a remote address, for as long as it keeps trying within 180 s. The log-in and door
// opening each count their own.
class LoginGuard {
public:
    // `guarded` names what is tried, for the log: "a web password".
    explicit LoginGuard(const char* guarded) : m_guarded(guarded) {}

    // Asking counts as trying.
    bool IsLocked(const std::string& address);
    // True when this failure locks the address, which the log then tells at its usual level.
    bool RecordFailure(const std::string& address);
    void Forget(const std::string& address);

private:
    struct RemoteLoginData_T {
        bool locked;  // a lock, not a failed attempt
        std::string address;
        time_t time;
    };

    const char* m_guarded;
    std::vector<RemoteLoginData_T> m_attempts;
};
