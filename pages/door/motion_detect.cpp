// The camera's motion detection: when and where it looks, and what it does on a detection.
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "pages/door/event_targets.h"

namespace {

constexpr PageItem kDetection[] = {
    {"MDEnable", {Section::Door, 105}},
    {"MDType", {Section::Door, 107}},
    {"MDAccuracy", {Section::Door, 110}},
};

constexpr PageItem kArea[] = {
    {"StartWidth", {Section::Door, 114}},    {"EndWidth", {Section::Door, 115}},
    {"StartHeight", {Section::Door, 116}},   {"EndHeight", {Section::Door, 117}},
    {"MDDetectDelay", {Section::Door, 108}}, {"MDRelayID", {Section::Door, 124}},
};

constexpr PageItem kActions[] = {
    {"FtpEnable", {Section::Door, 120}},
    {"SipCallEnable", {Section::Door, 121}},
    {"HttpEnable", {Section::Door, 122}},
    {"SmtpEnable", {Section::Door, 123}},
    {"TFTPEnable", {Section::Door, 128}},
    {"HTTPUrl", {Section::Features, 804}},
    // The week days and the daily window are shown in the page escape scheme.
    {"MDWeekDay", {Section::Door, 125}, Item::Escaped},
    {"MDStartTime", {Section::Door, 126}, Item::Escaped},
    {"MDEndTime", {Section::Door, 127}, Item::Escaped},
    {"MotionDetectMode", {Section::Door, 106}},
    {"MotionDetectInterval", {Section::Door, 112}},
};

// This page takes the passwords as they are posted.
constexpr auto kItems = door::JoinItems(kDetection, door::kFtpTarget, door::kEmailTarget, kArea, door::kSipTarget,
                                        kActions, {door::FtpPassword(0), door::EmailPassword(0)});

constexpr Address kServerStatus{Section::Status, 112};
constexpr Address kServerMode{Section::Door, 318};

// An upload is kept in one place, whatever it is called.
constexpr const char* kUploadPath = "/tmp/MotionDetectUpload";

class CMotionDetectModel : public CModelBase {
public:
    CMotionDetectModel() : CModelBase(28, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("ServerStatus", ReadNumber(kServerStatus));
        values.Put("ServerMode", ReadNumber(kServerMode));
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed{Section::Door, Section::Features};
        for (const auto& [name, value] : PostedPairs(body)) Store(name, value, changed);
        return changed.SaveAndBroadcast();
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& /*kind*/) override {
        return m_result = SaveUpFileToTmp(kUploadPath, file) < 0 ? RefusalOf(file, -1, "/tmp") : 1;
    }

    size_t LargestUpload(const std::string& /*kind*/) const override { return kAnySize; }

private:
    int m_result = 0;
};

using CMotionDetectView = PlainView<28, "motionDetect">;

}  // namespace

EXPORT_SERVLET(createMotionDetectModel, CMotionDetectModel)
EXPORT_SERVLET(createMotionDetectView, CMotionDetectView)
