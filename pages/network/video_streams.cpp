// How the camera and the microphone are offered on the network: RTSP, ONVIF, the monitor address and multicast.
#include "framework/pages/page.h"

namespace {

constexpr Address Rtsp(int key) { return {Section::Door, key}; }
constexpr Address Onvif(int key) { return {Section::Onvif, key}; }

constexpr PageItem kRtspItems[] = {
    {"RTSPEnable", Rtsp(28)},
    {"RTSPAudio", Rtsp(29)},
    {"RTSPVideo", Rtsp(31)},
    {"RTSPSecVideo", Rtsp(36)},
    {"RTSPVideoCodec", Rtsp(32)},
    {"RTSPSecVideoCodec", Rtsp(37)},
    {"RTSPAudioCodec", Rtsp(30)},
    {"RTSPh264Resolution", Rtsp(33)},
    {"RTSPh264SecResolution", Rtsp(38)},
    {"RTSPh264FrameRate", Rtsp(34)},
    {"RTSPh264SecFrameRate", Rtsp(39)},
    {"RTSPh264BitRate", Rtsp(35)},
    {"RTSPh264SecBitRate", Rtsp(40)},
    {"RTSPMpeg4Resolution", Rtsp(41)},
    {"RTSPMpeg4FrameRate", Rtsp(42)},
    {"RTSPMpeg4Bitrate", Rtsp(43)},
    {"RTSPMjpegResolution", Rtsp(44)},
    {"RTSPMjpegFrameRate", Rtsp(45)},
    {"RTSPMjpegQuality", Rtsp(46)},
    {"RTSPAuthorization", Rtsp(49)},
    {"RTSPAuthType", Rtsp(50)},
    {"MJPEGAuth", Rtsp(47)},
    {"RTSPUsername", Rtsp(51)},
    {"RTSPPasswod", Rtsp(52), Item::Secret | Item::Base64},
};

constexpr PageItem kOnvifItems[] = {
    {"OnvifMode", Onvif(0)},
    {"OnvifUser", Onvif(1)},
    {"MilestoneEnabled", Onvif(260)},
    {"OnvifPwd", Onvif(2), Item::Secret | Item::Base64},
};

// The address that the device has now, which may differ from the one configured.
constexpr PageItem kMonitorItems[] = {
    {"LANIPAddr", {Section::Status, 21}},
};

// This device keeps no multicast stream settings: the page shows them empty and stores nothing.
constexpr PageItem kMultiCastItems[] = {
    {"MultiCastRecvEnable"}, {"MultiCastRecvAddr"}, {"MultiCastRecvPort"},
    {"MultiCastSendEnable"}, {"MultiCastSendAddr"}, {"MultiCastSendPort"},
};

template <int Number, const auto& Items>
class StreamModel : public CTableModel {
public:
    StreamModel() : CTableModel(Number, Items) {}
};

using CRTSPModel = StreamModel<24, kRtspItems>;
using COnvifModel = StreamModel<24, kOnvifItems>;
using CMonitorModel = StreamModel<23, kMonitorItems>;
using CMultiCastModel = StreamModel<25, kMultiCastItems>;

using CRTSPView = PlainView<24, "rtspSetting">;
using COnvifView = PlainView<24, "onvifSetting">;
using CMonitorView = PlainView<23, "monitor">;
using CMultiCastView = PlainView<25, "multicast">;

}  // namespace

EXPORT_SERVLET(createRTSPModel, CRTSPModel)
EXPORT_SERVLET(createRTSPView, CRTSPView)
EXPORT_SERVLET(createOnvifModel, COnvifModel)
EXPORT_SERVLET(createOnvifView, COnvifView)
EXPORT_SERVLET(createMonitorModel, CMonitorModel)
EXPORT_SERVLET(createMonitorView, CMonitorView)
EXPORT_SERVLET(createMultiCastModel, CMultiCastModel)
EXPORT_SERVLET(createMultiCastView, CMultiCastView)
