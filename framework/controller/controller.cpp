#include "framework/controller/controller.h"

#include <dlfcn.h>
#include <tinyxml.h>

#include <utility>

#include "framework/controller/request_road.h"
#include "framework/controller/road_rules.h"
#include "framework/security/origins.h"
#include "framework/servlets/roles.h"
#include "framework/servlets/servlet_trees.h"
#include "framework/sessions/session_manager.h"
#include "framework/uploads/upload_watchdog.h"
#include "platform/include/libupd.h"

namespace {

TiXmlElement* LoadRoot(TiXmlDocument& document, const char* file) {
    TiXmlElement* root = document.LoadFile(file) ? document.RootElement() : nullptr;
    if (root == nullptr) rl_log_err("load servlet: xml root node not exist");
    return root;
}

}  // namespace

CFcgiController* CFcgiController::GetInstance() {
    static CFcgiController controller;
    return &controller;
}

void CFcgiController::LoadSrvlets(const char* viewsFile, const char* modelsFile) {
    TiXmlDocument views;
    TiXmlElement* viewsRoot = LoadRoot(views, viewsFile);
    if (viewsRoot == nullptr) return;

    const char* path = viewsRoot->Attribute("path");
    if (path == nullptr) {
        rl_log_err("load servlet: xml dll lib path not exist");
        return;
    }
    rl_log_debug("%s", path);
    m_library = dlopen(path, RTLD_LAZY);
    if (m_library == nullptr) {
        rl_log_err("load servlet: dll open failed!");
        return;
    }
    dlerror();
    CViewController::GetInstance()->LoadSrvlets(m_library, viewsRoot);

    TiXmlDocument models;
    if (TiXmlElement* modelsRoot = LoadRoot(models, modelsFile)) {
        CModelController::GetInstance()->LoadSrvlets(m_library, modelsRoot);
    }
}

void CFcgiController::UnloadSrvlets() {
    StopUploadWatchdog();
    CViewController::GetInstance()->UnLoadSrvlets();
    CModelController::GetInstance()->UnLoadSrvlets();
    if (m_library != nullptr) dlclose(std::exchange(m_library, nullptr));
}

int CFcgiController::Process(FCGX_Request* request) {
    return request != nullptr ? RequestRoad(m_memory, request).Run() : -1;
}

bool CFcgiController::MayFetch(FCGX_Request* request) {
    const CHttpRequest fetch(request);
    const RoadRule& rule = RuleOf(RequestKind::Fetch);
    if ((rule.ownHost && !IsOwnHost(fetch)) || (rule.ownOrigin == When::Always && !IsSameOrigin(fetch))) return false;
    const Cookies cookies = GetCookiesInfo(fetch.GetParam("HTTP_COOKIE"), CameOverHttps(fetch));
    return CHttpSessionManager::GetInstance()->IsLoggedIn(cookies.sessionId);
}

void fcgiCom::fcgi_servlets_show_version() {
    show_libupgrader_version();
    rl_log_info("Init %s, Version %s, Build at %s %s", "libdoorweb", "1.0.1.74", __DATE__, __TIME__);
}

void StartPCAP_Test1() {
    if (auto* capturer = FindModel<PacketCapturer>(kPacketCapturePath)) {
        capturer->OnStartPCAP("esw0", "ip");
        rl_log_info("PCAP Started 4 test!");
    }
}
