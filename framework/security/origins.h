#pragma once

#include <string>

#include "framework/http/request.h"

// Whether the request comes from one of the interface's own pages, or from its user directly (typed in, bookmarked),
// as far as the browser tells. Programs other than browsers tell nothing, and count as direct.
bool IsSameOrigin(const CHttpRequest& request);

// Whether one of the interface's own scripts sent the request. No link, form, image or redirect of another site can
// carry the mark, and the device allows no other origin to add it.
bool IsOwnScripts(const CHttpRequest& request);

bool CameOverHttps(const CHttpRequest& request);

// The header line that hands the browser its session's cookie, which no script can read; for "" one that removes it.
std::string SessionCookieLine(const std::string& id, bool secure);
