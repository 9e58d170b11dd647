// The store's dial rules. Each list is an XML file of its own, which may also be packed or replaced directly. Unless it
// says otherwise, a call returns 0, or -1 with nothing changed.
#pragma once

#include <string>
#include <string_view>

#include "platform/include/records/dialplan.h"
#include "platform/include/util/files.h"

constexpr const char* kDialRuleFolder = "/config/Phone/General/DialRule/";
constexpr const char* kDialReplaceFile = "/config/Phone/General/DialRule/DialReplace.xml";
constexpr const char* kBlockOutFile = "/config/Phone/General/DialRule/BlockOut.xml";

// The dial-now rules are in the file of kDialRuleFolder that setting::kDialNowRules names: one that holds no other
// list. A setting of any other name is refused wherever it is set.
inline bool IsDialNowFileName(std::string_view name) {
    if (!util::IsPlainFileName(name)) return false;
    const std::string path = kDialRuleFolder + std::string(name);
    return path != kDialReplaceFile && path != kBlockOutFile;
}

// As many rules as the dial plan page can show.
constexpr int kMaxDialReplaceRules = 500;
constexpr int kMaxDialNowRules = 50;
constexpr int kMaxBlockOutRules = 10;

extern "C" {

// Why a rule is refused: another has the same account and prefix, or the list is full.
enum { CFG_RULE_EXISTS = 7, CFG_RULES_FULL = 10 };

// A rule's id is the store's: add ignores the record's own.
DIALREPLACE_DATA_T* cfg_get_dialreplace_list();
void cfg_destroy_dialreplace_list(DIALREPLACE_DATA_T* list);
int cfg_add_dialreplace_data(const DIALREPLACE_DATA_T* rule);
int cfg_set_dialreplace_data(int id, const DIALREPLACE_DATA_T* rule);
int cfg_remove_dialreplace_data(int id);
int cfg_clear_dialreplace_data();
// Whether the file is a list of dial-replace rules that the store can take.
int cfg_check_dialreplace_file(const char* path);
// After the file has been replaced: by id, with an id for each rule that lacks one of its own.
int cfg_sort_dialreplace_list();

// `file` is the path of a dial-now list.
DIALNOW_DATA_T* cfg_get_dialnow_list(const char* file);
void cfg_destroy_dialnow_list(DIALNOW_DATA_T* list);
int cfg_add_dialnow_data(const char* file, const DIALNOW_DATA_T* rule);
int cfg_set_dialnow_data(const char* file, int id, const DIALNOW_DATA_T* rule);
int cfg_remove_dialnow_data(const char* file, int id);
// Both are names of files in kDialRuleFolder. A file of the new name is not replaced.
int cfg_rename_dialnow_file(const char* oldName, const char* newName);

BLOCKOUT_DATA_T* cfg_get_blockout_list();
void cfg_destroy_blockout_list(BLOCKOUT_DATA_T* list);
int cfg_add_blockout_data(const BLOCKOUT_DATA_T* rule);
int cfg_set_blockout_data(int id, const BLOCKOUT_DATA_T* rule);
int cfg_remove_blockout_data(int id);

// The phone's own setter of the area code settings (section 23), which reads them back from the store.
int areacode_set_string(int section, int key, const char* value);
}
