#pragma once

#include <string>
#include <string_view>

#include "framework/http/request.h"

// Whether the request names the device as a browser that was sent to it on purpose would: by an address, as
// "localhost", or by the device's own host name, alone or in its network's domain; or names none, as HTTP/1.0 may. A
// page of another name that the browser has been made to resolve to the device names that one instead.
bool IsOwnHost(const CHttpRequest& request);

// Whether the request comes from one of the interface's own pages, or from its user directly (typed in, bookmarked),
// as far as the browser tells. Programs other than browsers tell nothing, and count as direct.
bool IsSameOrigin(const CHttpRequest& request);

// Whether one of the interface's own scripts sent the request. No link, form, image or redirect of another site can
// carry the mark, and the device allows no other origin to add it.
bool IsOwnScripts(const CHttpRequest& request);

bool CameOverHttps(const CHttpRequest& request);

// The session cookie has a name for each scheme: a browser keeps a plain cookie from replacing a secure one of the same
// name, and sends plain ones over HTTPS too.
const char* SessionCookieName(bool secure);

// The header line that hands the browser its session's cookie, which no script can read; for "" one that removes it.
std::string SessionCookieLine(const std::string& id, bool secure);

// The header lines that remove a cookie from every path that reaches the interface, whichever of them a page of this
// address gave it.
std::string ExpiredCookieLines(std::string_view name, bool secure);
