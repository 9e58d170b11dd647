// The store's lists of key types: what each kind of key can be set to do.
#pragma once

#include "platform/include/records/keys.h"

extern "C" {

KEY_TYPE_DATA_T* cfg_get_linekey_list();
KEY_TYPE_DATA_T* cfg_get_softkey_list();
KEY_TYPE_DATA_T* cfg_get_funckey_list();
// Gives back any of the three.
void cfg_destory_softkey_list(KEY_TYPE_DATA_T* list);
}
