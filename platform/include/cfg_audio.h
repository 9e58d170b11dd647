// The store's lists of sounds. Unless it says otherwise, a call returns 0, or -1 with nothing changed.
#pragma once

#include "platform/include/records/audio.h"

// Ring tones that came with the device, and those that were uploaded.
constexpr const char* kBuiltInRingToneFolder = "/app/resources/ringtones";
constexpr const char* kCustomRingToneFolder = "/config/Ringtones";

extern "C" {

// The built-in ring tones, then the uploaded ones, each by name. Null when there are none.
RINGTONE_DATA_T* cfg_get_ringtone_list();
void cfg_destory_ringtone_list(RINGTONE_DATA_T* list);
}
