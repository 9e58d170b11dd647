// Ring tones: the volumes, the tones that the device holds, uploads and deletions, and twelve distinctive rings, each
// a text that an incoming call may carry and the tone that it then rings with.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/cfg_directory.h"

namespace {

constexpr PageItem kItems[] = {
    {"MediaVolume", {Section::Device, 1557}}, {"RingtoneVolume", {Section::Device, 1558}},
    {"AlarmVolume", {Section::Device, 1559}}, {"VsipIsOpenKeyTone", {Section::Device, 1562}},
    {"TouchSounds", {Section::Device, 1561}}, {"RingTone", {Section::Device, 1560}},
};

constexpr int kDistinctiveRings = 12;
constexpr const char* kTextPrefix = "cInternalRingerText";
constexpr const char* kFilePrefix = "cInternalRingerFile";

// The text and the tone of distinctive ring i.
constexpr Address TextKey(int i) { return {Section::Device, i < 10 ? 352 + i : 1296 + 2 * (i - 10)}; }
constexpr Address FileKey(int i) { return {Section::Device, i < 10 ? 368 + i : 1297 + 2 * (i - 10)}; }

// What ImportRing says.
namespace imported {
constexpr int kDone = 1;
constexpr int kBadName = -2;
constexpr int kTooBig = -3;
constexpr int kBadFormat = -4;
constexpr int kTooMany = -5;
}  // namespace imported

class CPhoneRingModel : public CModelBase {
public:
    CPhoneRingModel() : CModelBase(10, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("TextsRingsNum", kDistinctiveRings);
        std::string files;
        int all = 0;
        int builtIn = 0;
        for (const RINGTONE_DATA_T& tone : StoreList(cfg_get_ringtone_list(), cfg_destory_ringtone_list)) {
            files += Cell::Escaped(tone.name).Text() + '&';
            ++all;
            builtIn += tone.kind == 0 ? 1 : 0;
        }
        values.Put("TotalRingerFile", files);
        values.Put("RingNum", all);
        values.Put("SystemRingNum", builtIn);
        GetDistcRingValues(values);
        SetResultCodeOfPage("ImportRing", m_importResult, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        int ring = 0;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name.starts_with(kTextPrefix) || name.starts_with(kFilePrefix)) {
                // Without a number it is the ring of the pair before.
                if (name.size() > std::string_view(kTextPrefix).size()) {
                    ring = util::ToInt(std::string_view(name).substr(std::string_view(kTextPrefix).size()));
                }
                if (ring < 0 || ring >= kDistinctiveRings) {
                    rl_log_err("%s: no distinctive ring %d", __func__, ring);
                    continue;
                }
                changed.Set(name.starts_with(kTextPrefix) ? TextKey(ring) : FileKey(ring), value);
            } else if (name == "cDeleteFile") {
                if (!util::IsPlainFileName(value) || cfg_del_ringtone(value.c_str()) != 0) {
                    rl_log_debug("%s: the ring tone could not be deleted", __func__);
                }
            } else if (!Store(name, value, changed)) {
                rl_log_debug("enter set name=%s", name.c_str());
            }
        }
        // Also a post that only deleted is announced, since the list of tones has changed.
        changed.Touch(Section::Device);
        return changed.SaveAndBroadcast();
    }

    int GetDivCfgData(PageValueMap& /*values*/, const std::string& divName) override {
        if (divName == "divImportRing") m_importResult = 0;
        return 0;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        rl_log_info("CPhoneRingModel::%s fileName = %s destUpFile=%s", __func__, file.name.c_str(), kind.c_str());
        if (!util::IsPlainFileName(kind)) return result::kFailed;
        // Before the store reads it whole.
        if (file.size > static_cast<size_t>(kMaxRingtoneBytes)) return m_importResult = imported::kTooBig;
        const StagedUpload staged = StagedUpload::Named(kind, file);
        if (!staged) return RefusalOf(file, result::kFailed);
        switch (cfg_upload_ringtone(staged.Path().c_str())) {
            case 0: rl_log_info("CPhoneRingModel::file upload!!!"); return m_importResult = imported::kDone;
            case CFG_RING_BAD_NAME:
                rl_log_err("CPhoneRingModel::file name wrong!");
                return m_importResult = imported::kBadName;
            case CFG_RING_TOO_BIG:
                rl_log_err("CPhoneRingModel::file too big!");
                return m_importResult = imported::kTooBig;
            case CFG_RING_BAD_FORMAT:
            case 15:  // the store's other word for a format that it cannot play
                rl_log_err("CPhoneRingModel::file format wrong!");
                return m_importResult = imported::kBadFormat;
            case CFG_RING_TOO_MANY:
                rl_log_err("CPhoneRingModel::file too many ring files!");
                return m_importResult = imported::kTooMany;
            default:
                rl_log_err("CPhoneRingModel::file upload failed!");
                return m_importResult = RefusalOf(file, result::kFailed);
        }
    }

    // A larger one is refused above, in the page's own words.
    size_t LargestUpload(const std::string& /*kind*/) const override { return kAnySize; }

private:
    static void GetDistcRingValues(PageValueMap& values) {
        std::string texts;
        std::string files;
        for (int i = 0; i < kDistinctiveRings; ++i) {
            texts += Cell(ReadSetting(TextKey(i))).Text() + '&';
            files += Cell(ReadSetting(FileKey(i))).Text() + '&';
        }
        values.Put("InternalRingerText", texts);
        values.Put("InternalRingerFile", files);
    }

    PageResult m_importResult;
};

using CPhoneRingView = PlainView<10, "phoneRing">;

}  // namespace

EXPORT_SERVLET(createPhoneRingModel, CPhoneRingModel)
EXPORT_SERVLET(createPhoneRingView, CPhoneRingView)
