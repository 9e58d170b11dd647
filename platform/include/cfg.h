// The configuration store: settings by (section, key), shared by all the device's processes. Its lists have headers of
// their own, cfg_*.h. See settings.h for the sections.
#pragma once

#include "platform/include/records/system.h"

extern "C" {

enum { CFG_VALUE_SIZE = 512 };  // with the terminating zero

// Copies the value, or `fallback` when there is none, cut to `size`. 0, or -1 when the store cannot be reached.
int cfg_get_string(int section, int key, char* buffer, int size, const char* fallback);
// `fallback` when there is no value, or an empty one.
int cfg_get_int(int section, int key, int fallback);
// As cfg_get_string, for the value that a factory reset returns to: the firmware's default, or this unit's own.
int cfg_get_default_string(int section, int key, char* buffer, int size, const char* fallback);

// Every process sees the new value at once, but only cfg_save makes it outlast a boot. 0, or -1. A device status that
// forbids an upgrade refuses the change to "upgrading", and is the result.
int cfg_set_string(int section, int key, const char* text);
int cfg_set_int(int section, int key, int value);

// Makes the whole section durable, or none of it. 0, or -1.
int cfg_save(int section);

// Reboots the device into its factory settings. 0, or -1.
int cfg_reset_to_factory();

enum { CFG_WEB_LANGUAGES = 48, CFG_DISPLAY_LANGUAGES = 49 };
LANGUAGE_DATA_T* cfg_get_lang_list(int which);
void cfg_destory_language_list(LANGUAGE_DATA_T* list);
// The path of the language's script in the web root. 0, or -1.
int cfg_get_web_language_file(int language, char* buffer, int size);

// Makes the changes of the lists kept in files (contacts, groups, blacklist, card and PIN keys, access history) until
// cfg_end_list_changes one write of each changed file, as an import is. Each change answers as it would alone; the end
// answers 0 when all of them were written, else -1.
void cfg_begin_list_changes();
int cfg_end_list_changes();

// Pack a file or a folder, or a contact file, as the tgz archive `target`. 0, or -1.
int cfg_compress_file(const char* source, const char* target);
int cfg_compress_contact(const char* source, const char* target);
}
