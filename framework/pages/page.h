// All that a settings page needs. List pages add lists.h, and pages with files uploads/files.h.
#pragma once

#include "framework/http/escaping.h"
#include "framework/pages/model_base.h"
#include "framework/pages/view_base.h"
#include "platform/include/messages.h"
#include "platform/include/rl.h"
#include "platform/include/util/text.h"
