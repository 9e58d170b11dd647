// The store's phone book, blacklist, contact photos, call history, ring tones and tone countries. docs/contacts.md
// describes the contact files. Unless it says otherwise, a call returns 0, or -1 with nothing changed.
#pragma once

#include "platform/include/cfg_audio.h"
#include "platform/include/records/directory.h"

// These files are the lists themselves, and may be packed or replaced directly. The contact file holds the groups too.
constexpr const char* kContactFile = "/config/Phone/Contact/Contact.xml";
constexpr const char* kContactRoot = "Contacts";
constexpr const char* kBlacklistFile = "/config/Phone/Contact/Blacklist.xml";
constexpr const char* kBlacklistRoot = "Blacklist";
// The folder of the contacts' pictures on the memory card.
constexpr const char* kContactPhotoFolder = "/mnt/sdcard/profiles/";
// The name of the list of every contact.
constexpr const char* kAllContacts = "All Contacts";
// Where a contact's group is none of the user's.
constexpr const char* kDefaultGroup = "Default";

extern "C" {

// Why a record is refused.
enum {
    CFG_CONTACT_EXISTS = 7,  // the list already has an entry of that name, or, on a move, the other list has
    CFG_CONTACTS_FULL = 17,
    CFG_BLACKLIST_FULL = 18,
};

// ---- Contacts, in the order of their names

// Of one group, or every contact for kAllContacts.
CONTACT_SUMMARY_T* cfg_get_contact_summary(const char* group);
// Those whose name or a number holds `text`, ignoring case.
CONTACT_SUMMARY_T* cfg_search_contact_summary(const char* text);
void cfg_destory_contact_summary(CONTACT_SUMMARY_T* list);

// May refuse with CFG_CONTACT_EXISTS or CFG_CONTACTS_FULL. A group that does not exist is kDefaultGroup.
int cfg_add_contact_data(const CONTACT_DATA_T* contact);
int cfg_mod_contact_data(const CONTACT_DATA_T* contact);
int cfg_del_contact_data(int id);
int cfg_del_contacts_by_group(const char* group);
int cfg_del_all_contacts();

// ---- Groups, in the order of their names

GROUP_SUMMARY_T* cfg_get_group_summary();
void cfg_destory_group_summary(GROUP_SUMMARY_T* list);
// Fills the group whose id is set.
int cfg_get_group_data(GROUP_DATA_T* group);
// May refuse with CFG_CONTACT_EXISTS. A renamed group takes its contacts along, and a deleted one leaves them in
// kDefaultGroup.
int cfg_add_group_data(const GROUP_DATA_T* group);
int cfg_mod_group_data(const GROUP_DATA_T* group);
int cfg_del_group_data(int id);
int cfg_del_all_group_data();

// ---- The blacklist: numbers that may not call

CONTACT_SUMMARY_T* cfg_get_black_summary();
CONTACT_SUMMARY_T* cfg_search_black_info(const char* text);
int cfg_add_black_data(const CONTACT_DATA_T* entry);
int cfg_set_black_data(const CONTACT_DATA_T* entry);
int cfg_remove_black_data(int id);
int cfg_remove_black_all();
// Between the two lists; may refuse with CFG_CONTACT_EXISTS, CFG_BLACKLIST_FULL or CFG_CONTACTS_FULL.
int cfg_mov_contact_data(int id);
int cfg_mov_black_data(int id);

// ---- Files

// Whether the file is a contact file that the store can take. It changes nothing: the caller installs it.
int cfg_upload_contact(const char* path);
// Writes the list as CSV. Every field is quoted, and one that a spreadsheet would take for a formula starts with "'".
int cfg_write_export_contact(const char* path, const CONTACT_SUMMARY_T* list);

PHOTO_LIST_T* cfg_get_contact_photo_list();
void cfg_destory_contact_photo_list(PHOTO_LIST_T* list);

// ---- Call history, newest first

HISTORY_SUMMARY_T* cfg_get_history_summary(int reserved);
void cfg_destory_history_summary(HISTORY_SUMMARY_T* list);
// The record's id, date and time are the store's. The oldest calls make room for new ones.
int cfg_add_history(const HISTORY_SUMMARY_T* call);
int cfg_del_history(int id);
// Of one kind, or every call for 0.
int cfg_del_all_history(int type);

// ---- Uploaded ring tones, in kCustomRingToneFolder

// Why an uploaded ring tone is refused.
enum {
    CFG_RING_BAD_FORMAT = 6,
    CFG_RING_TOO_MANY = 10,
    CFG_RING_TOO_BIG = 11,
    CFG_RING_BAD_NAME = 12,
};
constexpr int kMaxCustomRingtones = 10;
constexpr int kMaxRingtoneBytes = 1024 * 1024;

// Installs a WAV file of 16-bit PCM at 8000 or 16000 Hz, named as the file is, and replaces an upload of that name.
int cfg_upload_ringtone(const char* path);
// Only one that was uploaded.
int cfg_del_ringtone(const char* name);

// ---- Countries of call progress tones

COUNTRY_LIST_T* cfg_get_country_list();
void cfg_destory_country_list(COUNTRY_LIST_T* list);
}
