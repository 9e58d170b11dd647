// The ring tones that the device can play: its built-in ones, and those that were uploaded.
#pragma once

#include "platform/include/records/layout.h"

struct RINGTONE_DATA_T {
    int kind;  // 0 for a built-in tone, else one that was uploaded
    char name[68];
    RINGTONE_DATA_T* next;
};
RECORD_OFFSET(RINGTONE_DATA_T, name, 4);
RECORD_OFFSET(RINGTONE_DATA_T, next, 72);
