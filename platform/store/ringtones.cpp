// Ring tones: the files of two folders, one on the read-only image and one that uploads fill.
#include <vector>

#include "platform/include/cfg_audio.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/store/linked_list.h"

namespace {

constexpr int kBuiltIn = 0;
constexpr int kUploaded = 1;

void AddTones(std::vector<RINGTONE_DATA_T>& tones, const char* folder, int kind) {
    for (const std::string& name : util::ListFolder(folder)) {
        // A name that its field cannot hold could not be played or deleted by it.
        if (name.size() >= sizeof RINGTONE_DATA_T::name || !util::IsPlainFileName(name)) continue;
        RINGTONE_DATA_T& tone = tones.emplace_back();
        tone.kind = kind;
        util::CopyText(tone.name, name);
    }
}

}  // namespace

RINGTONE_DATA_T* cfg_get_ringtone_list() {
    std::vector<RINGTONE_DATA_T> tones;
    AddTones(tones, kBuiltInRingToneFolder, kBuiltIn);
    AddTones(tones, kCustomRingToneFolder, kUploaded);
    return store::ToLinkedList(tones);
}

void cfg_destory_ringtone_list(RINGTONE_DATA_T* list) { store::FreeLinkedList(list); }
