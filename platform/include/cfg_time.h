// The store's list of time zones.
#pragma once

#include "platform/include/records/time_zone.h"

extern "C" {

// Null when there is none. Give it back whole.
TIMEZONE_DATA_T* cfg_get_timezone_list();
void cfg_destory_timezone_list(TIMEZONE_DATA_T* list);
}
