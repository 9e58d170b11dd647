// The GET requests that name no page: the password echo, and actions for the phone process such as opening the door.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "platform/include/util/handles.h"

// Answers "action=Encrypt&UserName=...&Password=..." with the password, unescaped. False for any other query.
bool ProcessPwdEncrypt(const std::string& query);

// Whether the query has a pair named "action", "keydown" or "keyup".
bool CheckRequestURI(const std::string& query);

// Whether the action of the query is one that any other system may ask for: the lamps, or the door with its own code
// unless door opening is set to need a log-in too.
bool NeedsNoLogin(const std::string& query);

class LoginGuard;

// Only one action request waits for the phone process at a time, since its answers carry no mark of their request.
// The host serves other requests meanwhile, and another action request is answered at once, with -1.
class ActionRequests {
public:
    ActionRequests();

    // Forwards the query if it may be, and writes the reply; or, when the reply needs the phone process's answer,
    // leaves the request waiting for Finish. A door code is a password: the guard, which is door opening's own, counts
    // the wrong ones of each address and holds back a locked address's.
    void Serve(const std::string& query, bool loggedIn, LoginGuard& doorGuard, const std::string& address);

    // Whether a request waits for its answer.
    bool Waits() const { return m_waiting.has_value(); }
    // Readable once the answer has come.
    int AnswerSignal() const { return m_signal.Get(); }
    // Until the waiting request gives up.
    std::chrono::milliseconds TimeLeft() const;
    // Writes the reply of the waiting request: its answer, or that none came.
    void Finish();

    // For the bus's thread.
    void TakeAnswer(int result);

private:
    struct Waiting {
        bool opensDoor;
        LoginGuard* doorGuard;
        std::string address;
        std::chrono::steady_clock::time_point deadline;
        int overdueBefore;
    };

    // Sends the query to the phone process, and leaves the request waiting; or answers at once when it cannot be sent.
    void Forward(const std::string& query, Waiting waiting);
    void Drain();

    std::optional<Waiting> m_waiting;
    util::Descriptor m_signal;

    std::mutex m_mutex;
    std::optional<int> m_answer;
    // Answers come in order: this many belong to requests that gave up waiting.
    int m_overdue = 0;
};
