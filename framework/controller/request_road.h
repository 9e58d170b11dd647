#pragma once

#include <functional>
#include <string>

#include "framework/controller/controller.h"
#include "framework/controller/request_params.h"
#include "framework/controller/road_rules.h"
#include "framework/http/page_values.h"
#include "framework/http/response.h"
#include "framework/timing.h"
#include "platform/include/settings.h"

class WebAccount;

// One request, from its cookies to its reply. Run names the steps in their order.
class RequestRoad {
public:
    RequestRoad(RoadMemory& memory, FCGX_Request* request);
    RequestRoad(const RequestRoad&) = delete;
    ~RequestRoad();

    int Run();

private:
    // A step either lets the request go on, or has written the whole reply.
    enum class Step { GoOn, Answered };
    enum class LoginStatus { None = 0, Wrong = -1, Locked = -2 };
    // What "SessionIdNow" tells a page: never the id, which only the cookie carries.
    static constexpr const char* kSessionMade = "1";

    // Who gets in (admission.cpp), by the rules of road_rules.h
    Step RefuseMethodOrHost();
    RequestKind KindOfRequest() const;
    void FindSession();
    Step RefuseCrossSite();
    Step RefuseUnmarked();
    Step LogOut();
    Step Admit();
    Step AdmitWhileUpgrading();
    Step AdmitWithoutLogin();
    Step AdmitStatusPoll();
    Step AdmitPasswordChange(const std::string& change);
    Step GuardPasswordChange(const std::string& body);
    void LogIn();
    bool PassesGuard(const std::string& name, const std::function<bool()>& hasRightPassword);
    void RecordFailure(const std::string& name);
    bool CheckLockAndTell(const std::string& address);
    void AddNewSession(bool keepForever, const std::string& userName, const WebAccount& account);
    void SetSessionCookie(const std::string& id);
    void PutLoginValues();
    Step LocateToLogin();
    static Step ResponseInvalidDivCont();

    // What is done for it (request_road.cpp)
    Step AnswerWithoutPage();
    void ChangeLoginLanguage();
    void ForceReboot();
    void NoteRequest();
    void HoldBackWhileBusy();
    Step Save();
    void FillValues();
    int Reply();
    void Finish();
    void ShowPhoneInUse();
    void SetDestJump(const std::string& path);

    bool Is(Operation operation) const { return m_params.operation == operation; }
    std::string RemoteAddress() const { return m_request.GetParam("REMOTE_ADDR"); }
    bool AsksForStatus() const;
    bool IsAction() const { return m_kind == RequestKind::DoorRequest || m_kind == RequestKind::Action; }
    std::string DataPath() const;

    RoadMemory& m_memory;
    const timeval m_start = GetTimeNow();
    CHttpRequest m_request;
    CHttpResponse m_response;
    PageValueMap m_values;

    Cookies m_cookies;
    Destination m_destination;
    OperationParams m_params;
    RequestKind m_kind = RequestKind::PageView;
    DeviceStatus m_status = DeviceStatus::Free;
    std::string m_modelPath;
    std::string m_viewPath;

    bool m_loggedIn = false;  // a keep-forever session is no log-in
    bool m_skipFragment = false;
};

// The pages that the road itself knows.
namespace page_path {

constexpr const char* kHome = "id=1";
constexpr const char* kLogin = "id=8";
constexpr const char* kPhoneInUse = "id=9";
constexpr const char* kLoginLanguage = "id=1&id=8";
constexpr const char* kTimeAndLanguage = "id=4&id=1";
constexpr const char* kKeys = "id=4&id=4";  // its model serves every view whose path starts so

}  // namespace page_path
