// The store's lists of door access. docs/access-files.md describes their files. Unless it says otherwise, a call
// returns 0, or -1 with nothing changed.
#pragma once

#include "platform/include/records/access.h"

// These files are the lists themselves, and may be packed or replaced directly.
constexpr const char* kCardKeyFile = "/config/Door/Key/ICKey.xml";
constexpr const char* kCardKeyRoot = "ICKeys";
constexpr const char* kPrivateKeyFile = "/config/Door/Key/PrivateKey.xml";
constexpr const char* kPrivateKeyRoot = "PrivateKeys";
constexpr const char* kHistoryFile = "/config/Door/Key/History.xml";
constexpr const char* kHistoryRoot = "History";

extern "C" {

// Why a record or a file is refused.
enum { CFG_LIST_FULL = 10, CFG_PIN_IN_USE = 24, CFG_CARD_IN_USE = 25 };

// ---- Schedules, in the order of their display ids

enum { CFG_ALL_SOURCES = -1 };  // as is every negative source
SCHEDULE_DATA_T* cfg_get_schedule_list_by_source(int source);
void cfg_destroy_schedule_list(SCHEDULE_DATA_T* list);
CARD_SCHEDULE_T* cfg_get_cardschedule_list();
void cfg_destory_cardschedule_list(CARD_SCHEDULE_T* list);

int cfg_del_schedules(const int* ids, int count);
int cfg_clear_schedule(int source);
int cfg_export_schedule_xml(const char* path);
// Adds the file's schedules, in the place of those with the same display id. May refuse with CFG_LIST_FULL.
int cfg_import_schedule_xml(const char* path);
}
