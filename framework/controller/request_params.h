// Turning a request into the values that the request road works with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/http/request.h"

struct Cookies {
    std::string userName;  // in the page escape scheme
    std::string rebootUserName;
    std::string password;   // its MD5 digest
    std::string sessionId;  // of the scheme that the request came by
    bool logOut = false;
};

// Over HTTPS only the secure session cookie counts: a plain one may have been set by anyone on the way.
Cookies GetCookiesInfo(std::string_view header, bool secure);

struct Destination {
    std::string query;     // URL-decoded
    std::string pagePath;  // "id=4&id=1"; "" when the query names no page
    std::string refRand;
};

Destination GetReqDestId(const CHttpRequest& request);

enum class Operation {
    None,
    CreateSession,
    GetDivContent,
    Submit,
    Delete,
    AECSetting,
    Upload,
    Upgrade,
    ModifyPwd,
    ModifyBasePIN,
    ForceReboot,
    Unknown,  // served like None
};

const char* NameOf(Operation operation);

struct OperationParams {
    Operation operation = Operation::None;
    bool namesOperation = false;  // "None" may also be the default
    std::string divName;
    std::string destUrl;
    std::string destUpFile;
    std::optional<std::string> pingDestination;  // for CCommonDataControl
};

// From the body of a post, else from the query.
OperationParams GetOperationParams(CHttpRequest& request);
