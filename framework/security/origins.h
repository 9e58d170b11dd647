#pragma once

#include "framework/http/request.h"

// Whether the request comes from one of the interface's own pages, or from its user directly (typed in, bookmarked),
// as far as the browser tells. Programs other than browsers tell nothing, and count as direct.
bool IsSameOrigin(const CHttpRequest& request);
