#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>

#include "framework/timing.h"
#include "platform/include/settings.h"

// A browser that has logged in; or, with the keep-forever flag, one that only follows a reboot or an upgrade.
//
// A save binds the page's random request number ("RefRand") to the session. The page view that comes back with the same
// number is the one, and the only one, that is shown the save's result code.
class CHttpSession {
public:
    CHttpSession(std::string id, bool keepForever) : m_id(std::move(id)), m_keepForever(keepForever) {}

    const std::string& GetIDStr() const { return m_id; }
    bool GetKeepForever() const { return m_keepForever; }

    const std::string& GetCurUserName() const { return m_userName; }
    void SetCurUserName(std::string name) { m_userName = std::move(name); }
    const std::string& GetCurUserType() const { return m_userType; }
    void SetCurUserType(std::string type) { m_userType = std::move(type); }
    // The SIP account that this browser is editing.
    int GetCurAccount() const { return m_account; }
    void SetCurAccount(int account) { m_account = account; }

    void SetBindReqsStatus(std::string_view requestNumber);
    // Notes that the bound number has come again. True when it was bound during a call.
    bool SetSameReq(std::string_view requestNumber);
    // Ends the request that repeated the bound number.
    void ResetBindReqsStatus();
    int GetTheRequestRandID() const { return m_binding; }
    DeviceStatus GetReqPhoneSts() const { return m_statusAtBinding; }
    // What to show of a result code now. Clears the code, unless it still waits for its page view.
    int SetPageStsReturn(int& code) const;

    // What the pages keep for this browser alone, by the number of each PerSession value. It ends with the session.
    std::map<unsigned, std::any>& PageValues() { return m_pageValues; }

private:
    // Time is the manager's business, under its lock.
    friend class CHttpSessionManager;
    void RefreshTouchTime() { m_touchTime = GetTimeNow(); }
    // True on the third call in a row that finds the session idle for too long.
    bool IsTimeOut(int idleLimit);

    const std::string m_id;
    const bool m_keepForever;
    timeval m_touchTime = GetTimeNow();
    int m_timeOutCount = 0;

    int m_binding = 0;  // a request number, or below those a state
    DeviceStatus m_statusAtBinding = DeviceStatus::Free;

    int m_account = 0;
    std::string m_userName;
    std::string m_userType;
    std::map<unsigned, std::any> m_pageValues;
};
