// The GET requests that name no page: the password echo, and actions for the phone process such as opening the door.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

// Answers "action=Encrypt&UserName=...&Password=..." with the password, unescaped. False for any other query.
bool ProcessPwdEncrypt(const std::string& query);

// Whether the query has a pair named "action", "keydown" or "keyup".
bool CheckRequestURI(const std::string& query);

// Whether the action of the query is one that any other system may ask for: the lamps, or the door with its own code
// unless door opening is set to need a log-in too.
bool NeedsNoLogin(const std::string& query);

class LoginGuard;

class ActionRequests {
public:
    // Forwards the query if it may be, waits for the answer, and writes the reply. A door code is a password: the
    // guard, which is door opening's own, counts the wrong ones of each address and holds back a locked address's.
    void Serve(const std::string& query, bool loggedIn, LoginGuard& doorGuard, const std::string& address);

    // For the bus's thread.
    void TakeAnswer(int result);

private:
    // The phone process's answer; none within the time, or during a self-test.
    std::optional<int> ProcessActionURI(const std::string& query);

    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::optional<int> m_answer;
    // Answers carry no mark of their request, but come in order: this many belong to requests that gave up waiting.
    int m_overdue = 0;
};
