// Who may open the door, when, and who did. docs/access-files.md describes the texts and numbers in these records.
#pragma once

#include "platform/include/records/layout.h"

// One PIN or card code of a user.
struct USER_KEY_T {
    int reserved[2];
    char code[64];
    int cardIdentity;  // -1 for a PIN
    USER_KEY_T* next;
};
RECORD_OFFSET(USER_KEY_T, code, 8);
RECORD_OFFSET(USER_KEY_T, cardIdentity, 72);
RECORD_OFFSET(USER_KEY_T, next, 76);
RECORD_SIZE(USER_KEY_T, 80);

struct USER_DATA_T {
    int id;           // the store's
    char userId[64];  // the user's own
    int reserved;
    long long numericUserId;  // 0 unless userId is a number
    char userName[64];
    int userType;
    char scheduleRelay[128];
    int webRelay;
    char floorNum[128];
    USER_KEY_T* pins;
    USER_KEY_T* cards;
    USER_DATA_T* next;
    int reserved2;
};
RECORD_OFFSET(USER_DATA_T, userId, 4);
RECORD_OFFSET(USER_DATA_T, numericUserId, 72);
RECORD_OFFSET(USER_DATA_T, userName, 80);
RECORD_OFFSET(USER_DATA_T, userType, 144);
RECORD_OFFSET(USER_DATA_T, scheduleRelay, 148);
RECORD_OFFSET(USER_DATA_T, webRelay, 276);
RECORD_OFFSET(USER_DATA_T, floorNum, 280);
RECORD_OFFSET(USER_DATA_T, pins, 408);
RECORD_OFFSET(USER_DATA_T, cards, 412);
RECORD_OFFSET(USER_DATA_T, next, 416);
RECORD_SIZE(USER_DATA_T, 424);

// A card or a PIN that belongs to no user.
struct DOOR_KEY_T {
    int id;
    int admin;
    char name[64];
    char code[64];
    char days[7];  // from Monday; not 0 allows the day
    char reserved[9];
    int door;
    char reserved2;
    char startTime[12];  // "07:30", or empty
    char endTime[12];
    char reserved3[67];
    int tags;
    int frequency;
    int scheduleIds[32];  // up to the first 0
    char reserved4[128];
    int type;
    int webRelay;
    char reserved5[64];
    char floor[64];
    DOOR_KEY_T* next;
};
RECORD_OFFSET(DOOR_KEY_T, admin, 4);
RECORD_OFFSET(DOOR_KEY_T, name, 8);
RECORD_OFFSET(DOOR_KEY_T, code, 72);
RECORD_OFFSET(DOOR_KEY_T, days, 136);
RECORD_OFFSET(DOOR_KEY_T, door, 152);
RECORD_OFFSET(DOOR_KEY_T, startTime, 157);
RECORD_OFFSET(DOOR_KEY_T, endTime, 169);
RECORD_OFFSET(DOOR_KEY_T, tags, 248);
RECORD_OFFSET(DOOR_KEY_T, frequency, 252);
RECORD_OFFSET(DOOR_KEY_T, scheduleIds, 256);
RECORD_OFFSET(DOOR_KEY_T, type, 512);
RECORD_OFFSET(DOOR_KEY_T, webRelay, 516);
RECORD_OFFSET(DOOR_KEY_T, floor, 584);
RECORD_OFFSET(DOOR_KEY_T, next, 648);

struct SCHEDULE_DATA_T {
    int id;         // the store's
    int displayId;  // the number by which users, keys and relays name it
    char name[64];
    int source;
    int type;
    char date[64];     // "2026-01-01/2026-03-31"; each of the three is empty for "any"
    char weekday[64];  // "12345"; 0 is Sunday
    char time[64];     // "08:00-18:00"
    SCHEDULE_DATA_T* next;
};
RECORD_OFFSET(SCHEDULE_DATA_T, displayId, 4);
RECORD_OFFSET(SCHEDULE_DATA_T, name, 8);
RECORD_OFFSET(SCHEDULE_DATA_T, source, 72);
RECORD_OFFSET(SCHEDULE_DATA_T, type, 76);
RECORD_OFFSET(SCHEDULE_DATA_T, date, 80);
RECORD_OFFSET(SCHEDULE_DATA_T, weekday, 144);
RECORD_OFFSET(SCHEDULE_DATA_T, time, 208);
RECORD_OFFSET(SCHEDULE_DATA_T, next, 272);

// A schedule as card keys see it.
struct CARD_SCHEDULE_T {
    int id;  // the display id
    int type;
    int weekdayMask;  // bit 0 is Sunday
    char startDate[12];
    char endDate[12];
    char startTime[12];
    char endTime[12];
    char name[12];
    CARD_SCHEDULE_T* next;
};
RECORD_OFFSET(CARD_SCHEDULE_T, type, 4);
RECORD_OFFSET(CARD_SCHEDULE_T, weekdayMask, 8);
RECORD_OFFSET(CARD_SCHEDULE_T, startDate, 12);
RECORD_OFFSET(CARD_SCHEDULE_T, endDate, 24);
RECORD_OFFSET(CARD_SCHEDULE_T, startTime, 36);
RECORD_OFFSET(CARD_SCHEDULE_T, endTime, 48);
RECORD_OFFSET(CARD_SCHEDULE_T, name, 60);
RECORD_OFFSET(CARD_SCHEDULE_T, next, 72);

struct DOOR_HISTORY_DATA_T {
    int id;
    int keyId;
    int keyType;
    int status;
    char keyName[64];
    char keyCode[64];
    char date[16];  // "2026-03-31"
    char time[24];  // "07:30:00"
    DOOR_HISTORY_DATA_T* next;
};
RECORD_OFFSET(DOOR_HISTORY_DATA_T, keyId, 4);
RECORD_OFFSET(DOOR_HISTORY_DATA_T, keyType, 8);
RECORD_OFFSET(DOOR_HISTORY_DATA_T, status, 12);
RECORD_OFFSET(DOOR_HISTORY_DATA_T, keyName, 16);
RECORD_OFFSET(DOOR_HISTORY_DATA_T, keyCode, 80);
RECORD_OFFSET(DOOR_HISTORY_DATA_T, date, 144);
RECORD_OFFSET(DOOR_HISTORY_DATA_T, time, 160);
RECORD_OFFSET(DOOR_HISTORY_DATA_T, next, 184);
