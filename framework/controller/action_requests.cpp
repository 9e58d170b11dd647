#include "framework/controller/action_requests.h"

#include <sys/eventfd.h>

#include <algorithm>
#include <cstdint>

#include "framework/http/escaping.h"
#include "framework/http/pairs.h"
#include "framework/http/replies.h"
#include "framework/pages/view_base.h"
#include "framework/security/login_guard.h"
#include "platform/include/rl.h"
#include "platform/include/settings.h"

namespace {

constexpr Address kRelayOnWebSessionCheck{Section::Door, 176};
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kNoAnswer = -1;
constexpr int kWrongPassword = -1;  // of a door code
constexpr const char* kNotAnswered = "The door station did not answer";
constexpr const char* kBusy = "The door station is busy with another request";

bool IsAction(const Pair& pair) { return pair.name == "action" || pair.name == "keydown" || pair.name == "keyup"; }

const char* GetOpenDoorErrorMsg(int result) {
    switch (result) {
        case 0: return "OK";
        case -1: return "Wrong Password";
        case -2: return "Error Param";
        case -3: return "Not Enable";
        default: return "Unknow";
    }
}

// The reply to an action that the phone process was not asked, or did not answer.
void Unanswered(bool opensDoor, const char* why) {
    if (opensDoor) {
        fcgiCom::ResponseJson(kNoAnswer, why);
    } else {
        fcgiCom::ResponseSingleStr(std::to_string(kNoAnswer));
    }
}

}  // namespace

bool ProcessPwdEncrypt(const std::string& query) {
    if (!query.starts_with("action=Encrypt&")) return false;
    const std::vector<Pair> pairs = PostedPairs(query);
    if (pairs.size() < 3 || pairs[1].name != "UserName" || pairs[2].name != "Password") return false;
    fcgiCom::ResponseSingleStr(fcgiCom::ReplaceSelfTrans(pairs[2].value));
    return true;
}

bool CheckRequestURI(const std::string& query) { return std::ranges::any_of(EscapedPairs(query), IsAction); }

// The whole query is forwarded, so no second action may ride along with an allowed one.
bool NeedsNoLogin(const std::string& query) {
    if (std::ranges::count_if(EscapedPairs(query), IsAction) != 1) return false;
    const std::string action = PostedValue(query, "action").value_or("");
    return action == "LedAction" || (action == "OpenDoor" && ReadNumber(kRelayOnWebSessionCheck) != 1);
}

ActionRequests::ActionRequests() : m_signal(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void ActionRequests::Serve(const std::string& query, bool loggedIn, LoginGuard& doorGuard, const std::string& address) {
    if (!loggedIn && !NeedsNoLogin(query)) {
        fcgiCom::ResponseSingleStr("-1");
        return;
    }
    const bool opensDoor = PostedValue(query, "action") == "OpenDoor";
    if (opensDoor && doorGuard.IsLocked(address)) {
        fcgiCom::ResponseJson(kWrongPassword, GetOpenDoorErrorMsg(kWrongPassword));
        return;
    }
    if (Markers().Exists(kSelfTestMarker)) {
        Unanswered(opensDoor, GetOpenDoorErrorMsg(kNoAnswer));
    } else if (m_waiting) {
        Unanswered(opensDoor, kBusy);
    } else {
        Forward(query, {opensDoor, &doorGuard, address, std::chrono::steady_clock::now() + kPatience, 0});
    }
}

void ActionRequests::Forward(const std::string& query, Waiting waiting) {
    const std::scoped_lock lock(m_mutex);
    m_answer.reset();
    Drain();
    waiting.overdueBefore = m_overdue;
    // Waiting before the phone can have the query, so that whatever comes after its arrival finds the request waiting.
    const bool opensDoor = waiting.opensDoor;
    m_waiting = std::move(waiting);
    if (SendText(Process::Phone, Message::ActionRequest, query) == 0) return;
    m_waiting.reset();
    m_overdue = 0;
    Unanswered(opensDoor, kNotAnswered);
}

std::chrono::milliseconds ActionRequests::TimeLeft() const {
    if (!m_waiting) return {};
    const auto left = m_waiting->deadline - std::chrono::steady_clock::now();
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(left), std::chrono::milliseconds());
}

void ActionRequests::Finish() {
    if (!m_waiting) return;
    const Waiting waiting = *std::exchange(m_waiting, std::nullopt);
    std::optional<int> answer;
    {
        const std::scoped_lock lock(m_mutex);
        answer = std::exchange(m_answer, std::nullopt);
        Drain();
        // If the phone did answer meanwhile, an answer that was waited for is lost for good, and the count starts
        // afresh.
        if (!answer) m_overdue = m_overdue < waiting.overdueBefore ? 0 : m_overdue + 1;
    }
    if (!answer) {
        Unanswered(waiting.opensDoor, kNotAnswered);
    } else if (waiting.opensDoor) {
        if (*answer == kWrongPassword) waiting.doorGuard->RecordFailure(waiting.address);
        fcgiCom::ResponseJson(*answer, GetOpenDoorErrorMsg(*answer));
    } else {
        if (*answer == 1) rl_log_debug("%s, %d Phone is talking", "GetReqDestId", __LINE__);
        const bool known = *answer >= 0 && *answer <= 6 && *answer != 2;
        fcgiCom::ResponseSingleStr(std::to_string(known ? *answer : kNoAnswer));
    }
}

void ActionRequests::TakeAnswer(int result) {
    const std::scoped_lock lock(m_mutex);
    if (m_overdue > 0) {
        --m_overdue;
        return;
    }
    m_answer = result;
    const uint64_t one = 1;
    if (write(m_signal.Get(), &one, sizeof one) < 0) rl_log_err("action answer not signalled");
}

// Under the lock.
void ActionRequests::Drain() {
    uint64_t count = 0;
    while (read(m_signal.Get(), &count, sizeof count) > 0) continue;
}
