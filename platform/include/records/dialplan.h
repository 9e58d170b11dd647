// The rules by which the device treats dialled numbers.
#pragma once

#include "platform/include/records/layout.h"

// A prefix that is dialled as up to five other numbers.
struct DIALREPLACE_DATA_T {
    int id;    // the store's
    int line;  // the account it applies to
    char name[64];
    char prefix[64];
    char replace[64];
    char replace2[64];
    char replace3[64];
    char replace4[64];
    char replace5[64];
    DIALREPLACE_DATA_T* next;
};
RECORD_OFFSET(DIALREPLACE_DATA_T, line, 4);
RECORD_OFFSET(DIALREPLACE_DATA_T, name, 8);
RECORD_OFFSET(DIALREPLACE_DATA_T, prefix, 72);
RECORD_OFFSET(DIALREPLACE_DATA_T, replace, 136);
RECORD_OFFSET(DIALREPLACE_DATA_T, replace5, 392);
RECORD_OFFSET(DIALREPLACE_DATA_T, next, 456);
RECORD_SIZE(DIALREPLACE_DATA_T, 460);

// A number that is dialled as soon as it has been typed.
struct DIALNOW_DATA_T {
    int id;
    char reserved[12];
    int line;
    char reserved2[124];
    char prefix[28];
    DIALNOW_DATA_T* next;
};
RECORD_OFFSET(DIALNOW_DATA_T, line, 16);
RECORD_OFFSET(DIALNOW_DATA_T, prefix, 144);
RECORD_OFFSET(DIALNOW_DATA_T, next, 172);
RECORD_SIZE(DIALNOW_DATA_T, 176);

// A prefix that may not be called.
struct BLOCKOUT_DATA_T {
    int id;
    int line;
    char prefix[64];
    BLOCKOUT_DATA_T* next;
};
RECORD_OFFSET(BLOCKOUT_DATA_T, line, 4);
RECORD_OFFSET(BLOCKOUT_DATA_T, prefix, 8);
RECORD_OFFSET(BLOCKOUT_DATA_T, next, 72);
RECORD_SIZE(BLOCKOUT_DATA_T, 76);
