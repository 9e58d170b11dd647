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

extern "C" {

// ---- Door users, in the order of their store ids

enum { CFG_MAX_USERS = 20000 };
// What the lists of a user's PINs and cards put between the codes, so that no code may hold one: a record or a file
// with such a code is refused with -1.
constexpr const char* kUserCodeSeparators = ";,";
// Search types. Any other searches the user id and the name together.
enum { CFG_SEARCH_NAME = 0, CFG_SEARCH_USER_ID = 1, CFG_SEARCH_PIN = 2, CFG_SEARCH_CARD = 3 };

// A null or empty `word` matches every user; else a user matches when the searched text holds it, ignoring case.
int cfg_get_user_count(const char* word, int type);
USER_DATA_T* cfg_search_user(const char* word, int type, int offset, int count);
// The users whose UserId is exactly `userId`.
USER_DATA_T* cfg_get_userdata_by_perid(const char* userId);
// The lowest numeric UserId above all that are in use.
int cfg_get_recommend_user_per_id();
void cfg_destroy_user_list(USER_DATA_T* list);
void cfg_destroy_key_list(USER_KEY_T* list);

// With `checkCodes`, a PIN or card of another user refuses the record with CFG_PIN_IN_USE or CFG_CARD_IN_USE. A full
// list refuses with CFG_LIST_FULL. An update finds the user by its store id. The record's numeric UserId is kept as it
// comes: the caller fills it.
int cfg_add_doorusers(const USER_DATA_T* record, int checkCodes);
int cfg_update_doorusers(const USER_DATA_T* record);
int cfg_del_doorusers(const int* ids, int count);
int cfg_clear_user(int type);  // any type clears all
// Makes the changes of users until cfg_end_user_changes one write of the store, as an import is. Each change answers
// as it would alone; the end answers 0 when all of them were written, and -1 when none was.
void cfg_begin_user_changes();
int cfg_end_user_changes();

int cfg_export_user_xml(const char* path);
// Adds the file's users, in the place of those with the same UserId. All of them, or none: CFG_LIST_FULL;
// CFG_PIN_IN_USE or CFG_CARD_IN_USE for a code that two users of the file hold, or one of them and a user that the file
// does not replace; or -1 for a file that cannot be understood.
int cfg_import_user_xml(const char* path);
// A user archive: its schedule file as cfg_import_schedule_xml takes it, then its user file, both or neither. A null
// path has no file. 0, or -1 with each import's result in `results` (0 for one that did not run).
int cfg_import_user_archive(const char* schedulePath, const char* userPath, int results[2]);

// ---- Card keys and private PIN keys, each list in the order of its key ids

enum { CFG_MAX_DOOR_KEYS = 5000 };
// A key import's refusal of a file whose keys would pass CFG_MAX_DOOR_KEYS. Below 0, as every failure of a key import
// is, so that it cannot be read as a number of keys.
enum { CFG_KEY_LIST_FULL = -CFG_LIST_FULL };

DOOR_KEY_T* cfg_get_ic_doorkey_list();
DOOR_KEY_T* cfg_get_private_doorkey_list();
void cfg_destory_doorkey_list(DOOR_KEY_T* list);

// Puts the file in the order of its key ids, if it is not.
int cfg_sort_ic_doorkey();
int cfg_del_ic_doorkey(int id);
int cfg_del_private_doorkey(int id);
int cfg_clear_ic_doorkey();
int cfg_clear_private_doorkey();

int cfg_export_ic_doorkey_xml(const char* path);
int cfg_export_private_doorkey_xml(const char* path);
// Adds the file's keys, in the place of those with the same code; a key without an id gets a new one. All of them, or
// none: the number of keys imported (0 or more), else CFG_KEY_LIST_FULL, or -1 for a file that cannot be understood.
int cfg_import_ic_doorkey_xml(const char* path);
int cfg_import_private_doorkey_xml(const char* path);
// 0 when the file could be the list itself: one that the store reads whole, of at most CFG_MAX_DOOR_KEYS keys.
int cfg_check_ic_doorkey_xml(const char* path);
int cfg_check_private_doorkey_xml(const char* path);

// ---- The access history, oldest first

enum { CFG_MAX_HISTORY = 1000 };  // a new entry then pushes out the oldest

DOOR_HISTORY_DATA_T* cfg_get_ic_history_list();
void cfg_destory_history_list(DOOR_HISTORY_DATA_T* list);
// Puts the file in the order of date and time, if it is not.
int cfg_sort_ic_history();
// Gives the entry the next id.
int cfg_add_ic_history(const DOOR_HISTORY_DATA_T* entry);
int cfg_del_ic_history(int id);
int cfg_clear_ic_history();
// 0 when the file could be the history itself: one that the store reads whole, of at most CFG_MAX_HISTORY entries.
int cfg_check_ic_history_xml(const char* path);
}
