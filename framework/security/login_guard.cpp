#include "framework/security/login_guard.h"

#include <algorithm>

#include "framework/timing.h"

namespace {

constexpr int kFailuresThatLock = 3;
constexpr time_t kSpanSeconds = 180;
constexpr time_t kMemorySeconds = 300;

}  // namespace

bool LoginGuard::IsLocked(const std::string& address) {
    const time_t now = GetTimeNow().tv_sec;
    std::erase_if(m_attempts, [&](const auto& attempt) { return now - attempt.time >= kMemorySeconds; });

    const auto lock = std::ranges::find_if(m_attempts, [&](const auto& attempt) {
        return attempt.locked && attempt.address == address && now - attempt.time <= kSpanSeconds;
    });
    if (lock == m_attempts.end()) return false;
    rl_log_debug("%s, %d remoteIP = %s is clocked!!!!!!!", __func__, __LINE__, address.c_str());
    lock->time = now;
    return true;
}

bool LoginGuard::RecordFailure(const std::string& address) {
    rl_log_debug("%s, %d remoteIP = %s is login fail", __func__, __LINE__, address.c_str());
    const time_t now = GetTimeNow().tv_sec;
    m_attempts.push_back({false, address, now});

    const auto failures = std::ranges::count_if(m_attempts, [&](const auto& attempt) {
        return attempt.address == address && now - attempt.time <= kSpanSeconds;
    });
    rl_log_debug("%s, %d, login fail %td Times", __func__, __LINE__, failures);
    if (failures < kFailuresThatLock) return false;
    rl_log_err("%s may not try %s for the next %lld s: three were wrong", address.c_str(), m_guarded,
               static_cast<long long>(kSpanSeconds));
    Forget(address);
    m_attempts.push_back({true, address, now});
    return true;
}

void LoginGuard::Forget(const std::string& address) {
    std::erase_if(m_attempts, [&](const auto& attempt) { return attempt.address == address; });
}
