// The library's entry points. The host also registers CIPCMsgAction::ipc_handle with the bus, calls
// CHttpSessionManager::OnTimer now and then, and makes the two mutexes before anything else.
#pragma once

#include <fcgiapp.h>

#include "framework/controller/action_requests.h"
#include "framework/security/login_guard.h"

// What the request road remembers from one request to the next.
struct RoadMemory {
    LoginGuard loginGuard{"a web password"};
    // Apart from the log-in's, so that wrong door codes, which a page elsewhere can have a browser send, lock no one
    // out of the interface.
    LoginGuard doorGuard{"a door code"};
    ActionRequests actions;
    bool temporarySessionMade = false;  // only one is, between two log-ins
    int upgradeStatusPolls = 0;
};

class CFcgiController {
public:
    static CFcgiController* GetInstance();

    // Builds the two servlet trees, from the factories of the library that the views file names.
    void LoadSrvlets(const char* viewsFile, const char* modelsFile);
    void UnloadSrvlets();

    // Serves one request, whose body and reply the host has bound to standard input and output. One at a time.
    int Process(FCGX_Request* request);

    // Whether the web server may hand out a file itself, a download or a contact's photo: only to a logged-in browser,
    // and only for the interface's own pages.
    static bool MayFetch(FCGX_Request* request);

    // The phone process's answer to an action request; for any thread.
    void SetProcessActionResult(int result) { m_memory.actions.TakeAnswer(result); }

    // An action request that Process has left waiting for the phone process's answer stays open while the host
    // serves others, until the answer has come or its time is up; then Finish writes its reply.
    ActionRequests& Actions() { return m_memory.actions; }

private:
    void* m_library = nullptr;
    RoadMemory m_memory;
};

namespace fcgiCom {

void fcgi_servlets_show_version();

}  // namespace fcgiCom

// For the production test: starts a capture on the switch's interface. Under its plain name, like the capture's own.
extern "C" void StartPCAP_Test1();
