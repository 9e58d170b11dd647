#include "framework/security/origins.h"

#include "platform/include/util/text.h"

namespace {

// As the browser names the origin that it sent the request to.
std::string OwnOrigin(const CHttpRequest& request) {
    std::string scheme = request.GetOptionalParam("REQUEST_SCHEME");
    if (scheme.empty()) scheme = request.GetOptionalParam("HTTPS") == "on" ? "https" : "http";
    return scheme + "://" + request.GetOptionalParam("HTTP_HOST");
}

}  // namespace

bool IsSameOrigin(const CHttpRequest& request) {
    // Another port of the same address, or a sibling host name, is "same-site": the session cookie goes along.
    const std::string site = request.GetOptionalParam("HTTP_SEC_FETCH_SITE");
    if (!site.empty()) return site == "same-origin" || site == "none";
    const std::string origin = request.GetOptionalParam("HTTP_ORIGIN");
    return origin.empty() || util::EqualsIgnoringCase(origin, OwnOrigin(request));
}
