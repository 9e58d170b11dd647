#include "framework/controller/request_params.h"

#include <algorithm>
#include <array>

#include "framework/http/escaping.h"
#include "framework/http/pairs.h"
#include "framework/security/origins.h"
#include "platform/include/rl.h"

namespace {

constexpr size_t kMaxPagePath = 511;

// In the order of Operation.
constexpr std::array kOperationNames = {"None",      "CreateSession", "GetDivContent", "Submit",
                                        "Delete",    "AECSetting",    "Upload",        "Upgrade",
                                        "ModifyPwd", "ModifyBasePIN", "ForceReboot",   "Unknown"};

Operation ParseOperation(std::string_view name) {
    const auto* found = std::ranges::find(kOperationNames, name);
    return found != kOperationNames.end() ? static_cast<Operation>(found - kOperationNames.begin())
                                          : Operation::Unknown;
}

std::string RawQuery(const CHttpRequest& request) {
    if (!request.GetIsPost()) return request.GetParam("QUERY_STRING");
    const std::string uri = request.GetParam("REQUEST_URI");
    const size_t mark = uri.find('?');
    if (mark != std::string::npos && mark + 1 < uri.size()) return uri.substr(mark + 1);
    rl_log_info("Request URL empty, after ?");
    return "";
}

}  // namespace

const char* NameOf(Operation operation) { return kOperationNames[static_cast<size_t>(operation)]; }

Cookies GetCookiesInfo(std::string_view header, bool secure) {
    const std::string_view sessionCookie = SessionCookieName(secure);
    Cookies cookies;
    for (Pair cookie; !header.empty();) {
        if (!fcgiCom::ParseNameValue(header, cookie.name, cookie.value, "; ")) continue;
        const std::string value = fcgiCom::URLdecode(cookie.value, /*plusIsSpace=*/false);
        if (cookie.name == "UserName") cookies.userName = value;
        if (cookie.name == "RebootUserName") cookies.rebootUserName = value;
        if (cookie.name == "Password") cookies.password = value;
        if (cookie.name == sessionCookie) cookies.sessionId = value;
        if (cookie.name == "LogOutCookieFlag") {
            rl_log_info("get the log out flag, web will log out!!!");
            cookies.logOut = value == "1";
        }
    }
    return cookies;
}

Destination GetReqDestId(const CHttpRequest& request) {
    const std::string raw = RawQuery(request);
    Destination destination;
    destination.query = fcgiCom::URLdecode(raw, /*plusIsSpace=*/!request.GetIsPost());

    std::string& path = destination.pagePath;
    for (const auto& [name, value] : PostedPairs(destination.query)) {
        if (name == "id") path.append(path.empty() ? "id=" : "&id=").append(value);
    }
    path.resize(std::min(path.size(), kMaxPagePath));
    for (const auto& [name, value] : PostedPairs(raw)) {
        if (name == "RefRand") destination.refRand = value;
    }
    // The path alone, since other pairs can carry a password.
    rl_log_debug("dest QUERY_STRING/URI is tmpBuf %s", path.c_str());
    return destination;
}

OperationParams GetOperationParams(CHttpRequest& request) {
    const std::string text = request.GetIsPost()
                                 ? request.ReadShortContent()
                                 : fcgiCom::URLdecode(request.GetParam("QUERY_STRING"), /*plusIsSpace=*/false);
    OperationParams params;
    std::string operation = "None";
    for (const auto& [name, value] : EscapedPairs(text)) {
        if (name == "Operation") {
            operation = fcgiCom::ReplaceSelfTrans(value);
            params.namesOperation = true;
        }
        // Twice: it goes to the browser escaped, and the browser escapes what it posts.
        if (name == "DestURL") params.destUrl = fcgiCom::ReplaceSelfTrans(fcgiCom::ReplaceSelfTrans(value));
        if (name == "PingDestination") {
            params.pingDestination = fcgiCom::ReplaceSelfTrans(value);
            break;
        }
    }
    if (operation == "GetDivContent") params.divName = PostedValue(text, "DivName").value_or("");
    if (operation == "PhoneUse") operation = PostedValue(text, "Operation").value_or("");
    if (operation == "Upload") params.destUpFile = PostedValue(text, "DestUpFile").value_or("");
    params.operation = ParseOperation(operation);
    return params;
}
