// The phone book, the call history and the tone countries. docs/contacts.md describes the contact files.
#pragma once

#include "platform/include/records/layout.h"

// Account lines of a contact or a favourite.
enum { CONTACT_LINE_AUTO = 0 };
// Who a group calls first.
enum { CONTACT_FIRST = 0, CONTACT_SECOND = 1, CONTACT_LAST = 2 };

// A contact, or an entry of the blacklist, as the lists hand it out.
struct CONTACT_SUMMARY_T {
    int reserved;
    int id;
    int line;
    int priority;
    char floor[64];
    char name[64];
    char office[64];
    char mobile[64];
    char other[64];
    char group[64];
    char ring[64];
    char photo[64];
    CONTACT_SUMMARY_T* next;
};
RECORD_OFFSET(CONTACT_SUMMARY_T, id, 4);
RECORD_OFFSET(CONTACT_SUMMARY_T, line, 8);
RECORD_OFFSET(CONTACT_SUMMARY_T, priority, 12);
RECORD_OFFSET(CONTACT_SUMMARY_T, floor, 16);
RECORD_OFFSET(CONTACT_SUMMARY_T, name, 80);
RECORD_OFFSET(CONTACT_SUMMARY_T, office, 144);
RECORD_OFFSET(CONTACT_SUMMARY_T, mobile, 208);
RECORD_OFFSET(CONTACT_SUMMARY_T, other, 272);
RECORD_OFFSET(CONTACT_SUMMARY_T, group, 336);
RECORD_OFFSET(CONTACT_SUMMARY_T, ring, 400);
RECORD_OFFSET(CONTACT_SUMMARY_T, photo, 464);
RECORD_OFFSET(CONTACT_SUMMARY_T, next, 528);
RECORD_SIZE(CONTACT_SUMMARY_T, 532);

// A contact as a page adds or changes it.
struct CONTACT_DATA_T {
    int reserved[2];
    int id;  // 0 for a new one
    int line;
    char floor[64];
    int priority;
    char name[64];
    char office[64];
    char mobile[64];
    char other[64];
    char reserved2[12];
    char group[64];
    char ring[64];
    char reserved3[64];
};
RECORD_OFFSET(CONTACT_DATA_T, id, 8);
RECORD_OFFSET(CONTACT_DATA_T, line, 12);
RECORD_OFFSET(CONTACT_DATA_T, floor, 16);
RECORD_OFFSET(CONTACT_DATA_T, priority, 80);
RECORD_OFFSET(CONTACT_DATA_T, name, 84);
RECORD_OFFSET(CONTACT_DATA_T, office, 148);
RECORD_OFFSET(CONTACT_DATA_T, mobile, 212);
RECORD_OFFSET(CONTACT_DATA_T, other, 276);
RECORD_OFFSET(CONTACT_DATA_T, group, 352);
RECORD_OFFSET(CONTACT_DATA_T, ring, 416);

struct GROUP_DATA_T {
    int id;
    char name[64];
    char ring[64];
    char description[64];
};
RECORD_OFFSET(GROUP_DATA_T, name, 4);
RECORD_OFFSET(GROUP_DATA_T, ring, 68);
RECORD_OFFSET(GROUP_DATA_T, description, 132);
RECORD_SIZE(GROUP_DATA_T, 196);

struct GROUP_SUMMARY_T {
    int id;
    char name[64];
    char ring[64];
    char description[64];
    GROUP_SUMMARY_T* next;
};
RECORD_OFFSET(GROUP_SUMMARY_T, name, 4);
RECORD_OFFSET(GROUP_SUMMARY_T, ring, 68);
RECORD_OFFSET(GROUP_SUMMARY_T, description, 132);
RECORD_OFFSET(GROUP_SUMMARY_T, next, 196);

// A picture of a contact on the memory card.
struct PHOTO_LIST_T {
    int type;  // 0 JPEG, 1 PNG, 2 BMP
    char name[68];
    PHOTO_LIST_T* next;
};
RECORD_OFFSET(PHOTO_LIST_T, name, 4);
RECORD_OFFSET(PHOTO_LIST_T, next, 72);

// Kinds of call in the call history; 0 is one of none of these.
enum { CALL_DIALLED = 1, CALL_RECEIVED = 2, CALL_MISSED = 3, CALL_FORWARDED = 4 };

struct HISTORY_SUMMARY_T {
    int id;
    int type;
    int reserved;
    char date[16];  // "2026-03-31"
    char time[12];  // "07:30:00"
    char localUser[64];
    char localHost[68];
    char remoteUser[64];
    char remoteHost[64];
    char name[68];
    HISTORY_SUMMARY_T* next;
};
RECORD_OFFSET(HISTORY_SUMMARY_T, type, 4);
RECORD_OFFSET(HISTORY_SUMMARY_T, date, 12);
RECORD_OFFSET(HISTORY_SUMMARY_T, time, 28);
RECORD_OFFSET(HISTORY_SUMMARY_T, localUser, 40);
RECORD_OFFSET(HISTORY_SUMMARY_T, localHost, 104);
RECORD_OFFSET(HISTORY_SUMMARY_T, remoteUser, 172);
RECORD_OFFSET(HISTORY_SUMMARY_T, remoteHost, 236);
RECORD_OFFSET(HISTORY_SUMMARY_T, name, 300);
RECORD_OFFSET(HISTORY_SUMMARY_T, next, 368);

// A country whose call progress tones the device knows.
struct COUNTRY_LIST_T {
    int id;
    char name[64];
    COUNTRY_LIST_T* next;
};
RECORD_OFFSET(COUNTRY_LIST_T, name, 4);
RECORD_OFFSET(COUNTRY_LIST_T, next, 68);
