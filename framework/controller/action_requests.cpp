#include "framework/controller/action_requests.h"

#include <algorithm>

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

    const std::optional<int> answer = ProcessActionURI(query);
    const int result = answer.value_or(kNoAnswer);
    if (opensDoor) {
        if (answer == kWrongPassword) doorGuard.RecordFailure(address);
        fcgiCom::ResponseJson(result, GetOpenDoorErrorMsg(result));
        return;
    }
    if (result == 1) rl_log_debug("%s, %d Phone is talking", "GetReqDestId", __LINE__);
    const bool known = result >= 0 && result <= 6 && result != 2;
    fcgiCom::ResponseSingleStr(std::to_string(known ? result : kNoAnswer));
}

std::optional<int> ActionRequests::ProcessActionURI(const std::string& query) {
    if (Markers().Exists(kSelfTestMarker)) return std::nullopt;
    std::unique_lock lock(m_mutex);
    m_answer.reset();
    const int overdueBefore = m_overdue;
    const bool sent = SendText(Process::Phone, Message::ActionRequest, query) == 0;
    if (m_answered.wait_for(lock, kPatience, [this] { return m_answer.has_value(); })) return *m_answer;

    // If the phone did answer meanwhile, an answer that was waited for is lost for good, and the count starts afresh.
    m_overdue = m_overdue < overdueBefore || !sent ? 0 : m_overdue + 1;
    return std::nullopt;
}

void ActionRequests::TakeAnswer(int result) {
    const std::scoped_lock lock(m_mutex);
    if (m_overdue > 0) {
        --m_overdue;
        return;
    }
    m_answer = result;
    m_answered.notify_one();
}
