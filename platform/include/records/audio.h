// The sounds that the device can play.
#pragma once

#include "platform/include/records/layout.h"

struct RINGTONE_DATA_T {
    int kind;       // 0 for one that came with the device, else one that was uploaded
    char name[68];  // its file name
    RINGTONE_DATA_T* next;
};
RECORD_OFFSET(RINGTONE_DATA_T, name, 4);
RECORD_OFFSET(RINGTONE_DATA_T, next, 72);
RECORD_SIZE(RINGTONE_DATA_T, 76);
