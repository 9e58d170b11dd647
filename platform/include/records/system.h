#pragma once

#include "platform/include/records/layout.h"

// One message of the bus. Only the used part of `data` travels; the receiver finds zeros after it.
struct IPC_MSG {
    int destination;  // the bus's own word
    int id;
    int sender;
    int param1;
    int param2;
    char data[8448];  // room for the longest query that the web server lets through
};
RECORD_OFFSET(IPC_MSG, id, 4);
RECORD_OFFSET(IPC_MSG, sender, 8);
RECORD_OFFSET(IPC_MSG, param1, 12);
RECORD_OFFSET(IPC_MSG, param2, 16);
RECORD_OFFSET(IPC_MSG, data, 20);

struct TIMER_T {
    int reserved[3];
    int expiry;  // seconds of the device's clock, modulo 2^32
    int reserved2;
    int (*callback)();
};
RECORD_OFFSET(TIMER_T, expiry, 12);
RECORD_OFFSET(TIMER_T, callback, 20);

struct LANGUAGE_DATA_T {
    int id;
    char name[64];
    LANGUAGE_DATA_T* next;
};
RECORD_OFFSET(LANGUAGE_DATA_T, name, 4);
RECORD_OFFSET(LANGUAGE_DATA_T, next, 68);
