// What the device's keys can be made to do.
#pragma once

#include "platform/include/records/layout.h"

struct KEY_TYPE_DATA_T {
    int id;
    char name[64];
    KEY_TYPE_DATA_T* next;
};
RECORD_OFFSET(KEY_TYPE_DATA_T, name, 4);
RECORD_OFFSET(KEY_TYPE_DATA_T, next, 68);
RECORD_SIZE(KEY_TYPE_DATA_T, 72);
