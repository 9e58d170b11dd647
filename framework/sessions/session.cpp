#include "framework/sessions/session.h"

#include "platform/include/util/text.h"

namespace {

constexpr int kRepeated = 2;
constexpr int kReported = 3;
constexpr int kLowestWaitingBinding = 4;
constexpr int kLowestRequestNumber = 5;

constexpr int kKeepForeverIdleLimit = 3600;
constexpr int kChecksUntilTimeOut = 3;

}  // namespace

void CHttpSession::SetBindReqsStatus(std::string_view requestNumber) {
    m_statusAtBinding = GetDeviceStatus();
    m_binding = util::ToInt(requestNumber);
}

bool CHttpSession::SetSameReq(std::string_view requestNumber) {
    if (m_binding < kLowestRequestNumber || util::ToInt(requestNumber) != m_binding) return false;
    m_binding = kRepeated;
    if (m_statusAtBinding != DeviceStatus::Talking) return false;
    rl_log_info("%s phone is talking...", __func__);
    return true;
}

void CHttpSession::ResetBindReqsStatus() {
    if (m_binding != kRepeated) return;
    m_binding = kReported;
    m_statusAtBinding = DeviceStatus::Free;
}

int CHttpSession::SetPageStsReturn(int& code) const {
    const int shown = m_binding == kRepeated ? code : 0;
    if (m_binding == kRepeated) rl_log_debug("set the real status of page %d", code);
    if (m_binding < kLowestWaitingBinding) code = 0;
    return shown;
}

bool CHttpSession::IsTimeOut(int idleLimit) {
    const timeval now = GetTimeNow();
    if (SecondsBetween(now, m_touchTime) <= (m_keepForever ? kKeepForeverIdleLimit : idleLimit)) {
        m_timeOutCount = 0;
        return false;
    }
    rl_log_debug("CHttpSession::IsTimeOut() original %jd now %jd", intmax_t{m_touchTime.tv_sec}, intmax_t{now.tv_sec});
    if (++m_timeOutCount < kChecksUntilTimeOut) return false;
    rl_log_info("session timed out");
    return true;
}
