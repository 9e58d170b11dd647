#pragma once

#include "platform/include/records/layout.h"

// One time zone of the store's list.
struct TIMEZONE_DATA_T {
    int reserved;
    char offset[64];  // from UTC, as TimeZone holds it: "+5:30", "-8", "0"
    char name[64];    // as TimeZoneName holds it
    TIMEZONE_DATA_T* next;
};
RECORD_OFFSET(TIMEZONE_DATA_T, offset, 4);
RECORD_OFFSET(TIMEZONE_DATA_T, name, 68);
RECORD_OFFSET(TIMEZONE_DATA_T, next, 132);
