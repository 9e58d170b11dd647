#include "framework/security/origins.h"

#include "platform/include/util/text.h"

namespace {

// As the browser names the origin that it sent the request to.
std::string OwnOrigin(const CHttpRequest& request) {
    return std::string(CameOverHttps(request) ? "https" : "http") + "://" + request.GetOptionalParam("HTTP_HOST");
}

}  // namespace

bool IsSameOrigin(const CHttpRequest& request) {
    // Another port of the same address, or a sibling host name, is "same-site": the session cookie goes along.
    const std::string site = request.GetOptionalParam("HTTP_SEC_FETCH_SITE");
    if (!site.empty()) return site == "same-origin" || site == "none";
    const std::string origin = request.GetOptionalParam("HTTP_ORIGIN");
    return origin.empty() || util::EqualsIgnoringCase(origin, OwnOrigin(request));
}

bool IsOwnScripts(const CHttpRequest& request) {
    return request.GetOptionalParam("HTTP_X_REQUESTED_WITH") == "XMLHttpRequest";
}

bool CameOverHttps(const CHttpRequest& request) {
    const std::string scheme = request.GetOptionalParam("REQUEST_SCHEME");
    return scheme.empty() ? request.GetOptionalParam("HTTPS") == "on" : scheme == "https";
}

std::string SessionCookieLine(const std::string& id, bool secure) {
    std::string line = "Set-Cookie: SessionId=" + id + "; Path=/; HttpOnly; SameSite=Strict";
    if (secure) line += "; Secure";
    if (id.empty()) line += "; Max-Age=0";
    return line + "\r\n";
}
