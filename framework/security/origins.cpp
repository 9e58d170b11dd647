#include "framework/security/origins.h"

#include <arpa/inet.h>

#include "platform/include/settings.h"
#include "platform/include/util/text.h"

namespace {

constexpr Address kDomainName{Section::Status, 18};  // of the network that the device is in, if it names one

// As the browser names the origin that it sent the request to.
std::string OwnOrigin(const CHttpRequest& request) {
    return std::string(CameOverHttps(request) ? "https" : "http") + "://" + request.GetOptionalParam("HTTP_HOST");
}

// "name", "name:8080", "[::1]:8080": the name without its port.
std::string_view WithoutPort(std::string_view host) {
    if (host.starts_with('[')) {
        const size_t end = host.find(']');
        if (end == std::string_view::npos) return {};
        const std::string_view rest = host.substr(end + 1);
        return rest.empty() || (rest.front() == ':' && util::DigitsValue(rest.substr(1)) > 0) ? host.substr(0, end + 1)
                                                                                              : std::string_view();
    }
    const size_t colon = host.find(':');
    if (colon == std::string_view::npos) return host;
    return util::DigitsValue(host.substr(colon + 1)) > 0 ? host.substr(0, colon) : std::string_view();
}

bool IsAddressLiteral(std::string_view name) {
    in6_addr address{};
    if (name.starts_with('[') && name.ends_with(']')) {
        return inet_pton(AF_INET6, std::string(name.substr(1, name.size() - 2)).c_str(), &address) == 1;
    }
    return inet_pton(AF_INET, std::string(name).c_str(), &address) == 1;
}

}  // namespace

bool IsOwnHost(const CHttpRequest& request) {
    // A request of HTTP/1.0 may name no host, and so names no other one: no browser sends such a request.
    const std::string host = request.GetOptionalParam("HTTP_HOST");
    if (host.empty()) return true;
    const std::string_view name = WithoutPort(host);
    if (name.empty()) return false;
    if (IsAddressLiteral(name) || util::EqualsIgnoringCase(name, "localhost")) return true;
    // The default name is the same on every device, and so a name that only begins with it is someone else's.
    const std::string own = ReadSetting(setting::kHostName);
    if (own.empty()) return false;
    if (util::EqualsIgnoringCase(name, own)) return true;
    const std::string domain = ReadSetting(kDomainName);
    return !domain.empty() && util::EqualsIgnoringCase(name, own + "." + domain);
}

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

const char* SessionCookieName(bool secure) { return secure ? "__Secure-SessionId" : "SessionId"; }

std::string SessionCookieLine(const std::string& id, bool secure) {
    std::string line =
        std::string("Set-Cookie: ") + SessionCookieName(secure) + "=" + id + "; Path=/; HttpOnly; SameSite=Strict";
    if (secure) line += "; Secure";
    if (id.empty()) line += "; Max-Age=0";
    return line + "\r\n";
}

std::string ExpiredCookieLines(std::string_view name, bool secure) {
    std::string lines;
    for (const char* path : {"/", "/manage", "/manage/"}) {
        lines.append("Set-Cookie: ").append(name).append("=; Path=").append(path).append("; Max-Age=0");
        lines.append(secure ? "; Secure\r\n" : "\r\n");
    }
    return lines;
}
