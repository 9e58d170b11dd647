// Speech processing, volumes and key tones, the door-open warnings, and three sounds that may be replaced by WAV
// files: the ring-back tone and the tones of a door that opened or stayed shut.
#include <unistd.h>

#include <array>
#include <fstream>

#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/util/files.h"

namespace {

constexpr PageItem kItems[] = {
    {"EchoCanceller", {Section::Voice, 6}},
    {"VAD", {Section::Voice, 0}},
    {"CNG", {Section::Voice, 1}},
    {"JitterType", {Section::Voice, 17}},
    {"MinDelay", {Section::Voice, 18}},
    {"MaxDelay", {Section::Voice, 19}},
    {"NormalDelay", {Section::Voice, 20}},
    {"KeyPressSound"},
    {"SendPressSound"},
    {"RedialTone", {Section::Device, 257}},
    {"HeadsetSendVolume", {Section::Device, 292}},
    {"HandsetSendVolume", {Section::Device, 305}},
    {"HandoffSendVolume", {Section::Device, 273}},
    {"VolumeLevel", {Section::Device, 280}},
    {"SpeakerVolume", {Section::Device, 272}},
    {"KeyPadVolume", {Section::Device, 258}},
    {"KeypadTones", {Section::Device, 281}},
    {"HeadsetPrior", {Section::Device, 289}},
    {"DualHeadset"},
    {"RingerDeviceForHeadset", {Section::Device, 240}},
    {"OpenDoorSuccWarning", {Section::Device, 389}},
    {"IPAnnounceTime", {Section::Device, 390}},
    {"IPAnnounceLoopTimes", {Section::Device, 394}},
    {"OpenDoorFailedWarning", {Section::Device, 393}},
    {"AlarmVolume", {Section::Device, 278}},
    {"RingbackVolume", {Section::Device, 279}},
};

struct Sound {
    const char* upload;  // the upload's destination
    const char* custom;  // what replaces the built-in sound
    const char* builtIn;
    const char* exists;     // page key: whether there is a custom file
    const char* deleteDiv;  // and the fragment that removes it, with its answer's key
    const char* deleteKey;
    const char* exportDiv;  // the fragment that exports the sound that plays, with its key and file name
    const char* exportKey;
    const char* exportName;
};

constexpr std::array kSounds = {
    Sound{"UploadRingBack", "/config/ringback.wav", "/app/resources/rings/ringback.wav", "CustomRingBackFileExist",
          "divDelRingback", "DelRingback_Div", "divExportRingBack", "ExportRingBack_Div", "RingBack.wav"},
    Sound{"UploadOpenDoorSuccTone", "/config/Door/Media/opendoor_tone.wav", "/app/resources/rings/openlocksuccess.wav",
          "CustomOpenDoorFileExist", "divDelOpenDoorSuccTone", "DelOpenDoorSuccTone_Div", "divExportOpenSuccTone",
          "ExportOpenSuccTone_Div", "OpenDoor.wav"},
    Sound{"UploadOpenDoorFailedTone", "/config/Door/Media/openerr_tone.wav", "/app/resources/rings/openlockfailure.wav",
          "CustomOpenDoorFailedFileExist", "divDelOpenDoorFailedTone", "DelOpenDoorFailedTone_Div",
          "divExportOpenFailedTone", "ExportOpenFailedTone_Div", "OpenDoorFailed.wav"},
};

constexpr size_t kHeaderBytes = 52;
constexpr unsigned kRate = 16000;
constexpr unsigned kBits = 16;

// What UploadRes says.
namespace uploaded {
constexpr int kInstalled = 1;
constexpr int kWrongFormat = -2;
}  // namespace uploaded

unsigned Little(const std::string& bytes, size_t at, size_t count) {
    unsigned value = 0;
    for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

class CPhoneVoiceModel : public CModelBase {
public:
    CPhoneVoiceModel() : CModelBase(8, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("UploadRes", m_uploadResult, values);
        SetResultCodeOfPage("VolumeReqReboot", m_rebootRequest, values);
        for (const Sound& sound : kSounds) values.Put(sound.exists, access(sound.custom, R_OK) == 0 ? "1" : "0");
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        CheckReboot(body);
        const int saved = SetCfgDataComplete("Phone Voice", body);
        // The request lasts as long as its post, whatever became of the save.
        const bool reboot = std::exchange(*m_rebootRequest, 0) == 1;
        if (saved != result::kOk) return saved;
        return reboot ? result::kNeedsReboot : result::kOk;
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        for (const Sound& sound : kSounds) {
            if (divName == sound.deleteDiv) values.Put(sound.deleteKey, util::Remove(sound.custom) ? "1" : "0");
            if (divName == sound.exportDiv) {
                values.Put(sound.exportKey,
                           ExportCopy(util::Exists(sound.custom) ? sound.custom : sound.builtIn, sound.exportName));
            }
        }
        return 1;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        rl_log_err("%s fileName from page = %s destUpFile:%s", __func__, file.name.c_str(), kind.c_str());
        const auto sound = std::ranges::find_if(kSounds, [&](const Sound& s) { return kind == s.upload; });
        if (sound == kSounds.end()) return result::kFailed;

        // Only as much as the file has; the rest is zeros, which no sound has as its rate.
        std::string header(kHeaderBytes, '\0');
        std::ifstream(file.path, std::ios::binary).read(header.data(), kHeaderBytes);
        rl_log_info("[%s-%d]:Print out chRiff:%.4s", __func__, __LINE__, header.c_str());
        rl_log_info("[%s-%d]:Print out chWAVE:%.4s", __func__, __LINE__, header.c_str() + 8);
        const unsigned rate = Little(header, 24, 4);
        const unsigned bits = Little(header, 34, 2);
        rl_log_info("[%s-%d]:Print out SampleRate:%u", __func__, __LINE__, rate);
        rl_log_info("[%s-%d]:Print out bitRate:%u", __func__, __LINE__, bits);
        if (rate != kRate || bits != kBits) return m_uploadResult = uploaded::kWrongFormat;
        return m_uploadResult =
                   ReplaceLiveFile(sound->custom, file) ? uploaded::kInstalled : RefusalOf(file, result::kFailed);
    }

    // The file is copied as it is, and only its header read.
    size_t LargestUpload(const std::string& /*kind*/) const override { return kAnySize; }

private:
    void CheckReboot(const std::string& body) {
        for (const Pair& pair : PostedPairs(body)) {
            if (pair.name != "cVolumeReqReboot") continue;
            m_rebootRequest = 1;
            rl_log_info("%s require reboot of phone", __func__);
            return;
        }
    }

    PageResult m_rebootRequest;
    PageResult m_uploadResult;
};

using CPhoneVoiceView = PlainView<8, "phoneVoice">;

}  // namespace

EXPORT_SERVLET(createPhoneVoiceModel, CPhoneVoiceModel)
EXPORT_SERVLET(createPhoneVoiceView, CPhoneVoiceView)
