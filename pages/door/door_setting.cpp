// Door station settings gathered on one form: display, tamper switch, access keys, LEDs, codecs, the web relay,
// motion detection and the FTP and e-mail servers. Other pages show several of these addresses under their own names.
#include "framework/pages/page.h"

namespace {

// Names without an address are shown empty and never stored.
constexpr PageItem kItems[] = {
    {"DisplayType", {Section::Door, 0}},
    {"DisplayNumber", {Section::Door, 1}},
    {"Tamper", {Section::Door, 2}},
    {"ShowNum"},
    {"RTPTimeOut", {Section::Door, 4}},
    {"PublicKeyEnable", {Section::Door, 22}},
    {"ProjectKey", {Section::Door, 23}},
    {"UserSettingKey", {Section::Door, 24}},
    {"SystemSettingKey", {Section::Door, 25}},
    {"PublicKey", {Section::Door, 26}},
    {"LockType"},
    {"LockDelay"},
    {"MagnetType"},
    {"MagnetDelay"},
    {"StandByMode"},
    {"StandByTime"},
    {"StandByFile"},
    {"UnlockMode"},
    {"LedType", {Section::Door, 129}},
    {"LedThreshold", {Section::Door, 130}},
    {"Enable", {Section::Door, 146}},
    {"Codec1", {Section::Door, 149}},
    {"Codec2", {Section::Door, 150}},
    {"CallNo"},
    {"BuildNo"},
    {"UnitNo"},
    {"FloorNo"},
    {"RoomNo"},
    {"DeviceNo"},
    {"RTSPEnable", {Section::Door, 28}},
    {"WebRelayType", {Section::Door, 56}},
    {"WebRelayIP", {Section::Door, 57}, Kind::Host},
    {"WebRelayUser", {Section::Door, 58}},
    {"MDEnable", {Section::Door, 105}},
    {"ImgEnable", {Section::Door, 111}},
    {"Interval", {Section::Door, 112}},
    {"MDType", {Section::Door, 107}},
    {"MDDelay", {Section::Door, 108}},
    {"MDCaptureDelay", {Section::Door, 109}},
    {"MDAccuracy", {Section::Door, 110}},
    {"FtpServer", {Section::Door, 90}, Kind::Host},
    {"FtpPort", {Section::Door, 91}, Kind::Port},
    {"FtpUser", {Section::Door, 92}},
    {"FtpPath", {Section::Door, 94}},
    {"SmptServer", {Section::Door, 95}, Kind::Host},
    {"SmptPort", {Section::Door, 96}, Kind::Port},
    {"SmptUser", {Section::Door, 97}},
    {"EmailSubject", {Section::Door, 99}},
    {"EmailRecvMail", {Section::Door, 100}},
    {"EmailRecvName", {Section::Door, 101}},
    {"EmailSendMail", {Section::Door, 102}},
    {"EmailSendName", {Section::Door, 103}},
    {"EmailContent", {Section::Door, 104}, Kind::Lines},
    // This page takes the passwords as they are posted.
    {"WebRelayPwd", {Section::Door, 59}, Item::Secret},
    {"FtpPwd", {Section::Door, 93}, Item::Secret},
    {"SmptPwd", {Section::Door, 98}, Item::Secret},
};

class CDoorSettingModel : public CTableModel {
public:
    CDoorSettingModel() : CTableModel(20, kItems) {}
};

using CDoorSettingView = PlainView<20, "doorSetting">;

}  // namespace

EXPORT_SERVLET(createDoorSettingModel, CDoorSettingModel)
EXPORT_SERVLET(createDoorSettingView, CDoorSettingView)
