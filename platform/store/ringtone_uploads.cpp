// Uploads of ring tones, which must be sounds that the device can play.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/include/cfg_directory.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"

namespace {

std::string InFolder(const char* folder, std::string_view name) {
    return std::string(folder) + '/' + std::string(name);
}

// The size must stay below that of the field, which leaves room for the closing zero. More than
// four characters means that something stands before ".wav".
bool IsToneName(std::string_view name) {
    return util::IsPlainFileName(name) && name.size() < sizeof RINGTONE_DATA_T::name &&
           util::HasExtension(name, ".wav") && name.size() > 4 &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- ") ==
               std::string_view::npos;
}

// Reads a number whose lowest byte comes first, starting from its last byte. The bytes 40 1F 00 00
// (hexadecimal) give 0x1F40, which is 8000. The caller makes sure that the bytes lie within
// `data`.
unsigned Little(std::string_view data, size_t at, size_t bytes) {
    unsigned value = 0;
    for (size_t i = bytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

// A RIFF file whose "fmt " chunk says mono PCM of 16 bits at 8000 or 16000 Hz, with a "data" chunk.
bool IsPlayableWave(std::string_view data) {
    if (data.size() < 12 || data.substr(0, 4) != "RIFF" || data.substr(8, 4) != "WAVE") return false;
    bool formatGood = false;
    for (size_t at = 12; at + 8 <= data.size();) {
        const std::string_view id = data.substr(at, 4);
        const size_t size = Little(data, at + 4, 4);
        // The loop condition guarantees at + 8 <= data.size(), so this subtraction cannot wrap
        // around.
        if (size > data.size() - at - 8) return false;
        if (id == "fmt ") {
            // The fields read below end 24 bytes after the chunk's start, that is 16 bytes into
            // its content.
            if (size < 16) return false;
            const unsigned rate = Little(data, at + 12, 4);
            formatGood = Little(data, at + 8, 2) == 1 && Little(data, at + 10, 2) == 1 &&
                         (rate == 8000 || rate == 16000) && Little(data, at + 22, 2) == 16;
        } else if (id == "data") {
            // A "data" chunk that comes before any "fmt " chunk fails here, because formatGood is
            // still false.
            return formatGood;
        }
        // Chunks start at even offsets, so one of odd size is followed by a filler byte: a size of
        // 17 moves on by 8 + 17 + 1 = 26.
        at += 8 + size + size % 2;
    }
    return false;
}

}  // namespace

int cfg_upload_ringtone(const char* path) {
    if (path == nullptr) return -1;
    const std::string_view whole(path);
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole path is the
    // name.
    const std::string name(whole.substr(whole.rfind('/') + 1));
    // The name of a built-in tone is refused, so no name can stand for a file in both folders.
    if (!IsToneName(name) || util::Exists(InFolder(kBuiltInRingToneFolder, name))) return CFG_RING_BAD_NAME;
    const auto data = util::ReadFile(path);
    if (!data) return -1;
    if (data->size() > static_cast<size_t>(kMaxRingtoneBytes)) return CFG_RING_TOO_BIG;
    if (!IsPlayableWave(*data)) return CFG_RING_BAD_FORMAT;
    const auto uploaded = util::ListFolder(kCustomRingToneFolder);
    // An upload that replaces a tone of the same name adds no file, so it is allowed even when the
    // folder is full.
    if (std::ranges::find(uploaded, name) == uploaded.end() && std::ssize(uploaded) >= kMaxCustomRingtones) {
        return CFG_RING_TOO_MANY;
    }
    return util::ReplaceFile(InFolder(kCustomRingToneFolder, name), *data) ? 0 : -1;
}

// Looks only in the folder of uploads, so a built-in tone gives -1. The name check admits no
// slash, which keeps the path inside that folder.
int cfg_del_ringtone(const char* name) {
    if (name == nullptr || !IsToneName(name)) return -1;
    const std::string path = InFolder(kCustomRingToneFolder, name);
    return util::Exists(path) && util::Remove(path) ? 0 : -1;
}
