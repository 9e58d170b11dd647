// The URLs that the door station requests when something happens, such as a call, a card or an opened relay.
#include <array>

#include "framework/pages/page.h"

namespace {

constexpr Section kUrls = Section::Features;
constexpr int kActive = 821;  // the switch of the whole feature

constexpr Address Url(int key) { return {kUrls, key}; }

constexpr PageItem kItems[] = {
    {"Active", Url(kActive)},
    {"SetupCompleted", Url(768)},
    {"Registered", Url(769)},
    {"Unregistered", Url(770)},
    {"RegisteredFailed", Url(771)},
    {"OffHook", Url(772)},
    {"OnHook", Url(773)},
    {"IncomingCall", Url(774)},
    {"OutgoingCall", Url(775)},
    {"Established", Url(776)},
    {"Terminated", Url(777)},
    {"OpenDND", Url(778)},
    {"CloseDND", Url(779)},
    {"OpenAlwaysFWD", Url(780)},
    {"CloseAlwaysFWD", Url(781)},
    {"OpenBusyFWD", Url(782)},
    {"CloseBusyFWD", Url(783)},
    {"OpenNoAnsweredFWD", Url(784)},
    {"CloseNoAnsweredFWD", Url(785)},
    {"TransferCall", Url(786)},
    {"BlindTransfer", Url(787)},
    {"AttendedTransfer", Url(788)},
    {"Hold", Url(789)},
    {"UnHold", Url(790)},
    {"Mute", Url(791)},
    {"UnMute", Url(792)},
    {"MissedCall", Url(793)},
    {"IPChanged", Url(794)},
    {"FWDIncomingCall", Url(795)},
    {"RejectInComingCall", Url(796)},
    {"AnswerNewCall", Url(797)},
    {"TransferFinished", Url(798)},
    {"TransferFailed", Url(799)},
    {"IdleToBusy", Url(800)},
    {"BusyToIdle", Url(801)},
    {"MakeCall", Url(802)},
    {"MotionDetection", Url(804)},
    {"OpenRelay", Url(803)},
    {"OpenRelaySuccess", Url(811)},
    {"ValidCodeEntered", Url(812)},
    {"InvalidCodeEntered", Url(813)},
    {"ValidCardEntered", Url(814)},
    {"InvalidCardEntered", Url(815)},
    {"DTMFAccessGranted", Url(816)},
    {"InputActive", Url(817)},
    {"InputInactive", Url(818)},
    {"PropOpenAlert", Url(819)},
    {"HeartBeat", Url(820)},
    {"CallRinging", Url(775)},    // the same as OutgoingCall
    {"CallConnected", Url(776)},  // the same as Established
    {"Card", Url(810)},
    {"HangUp", Url(822)},
    {"RelayATriggered", Url(823)},
    {"RelayBTriggered", Url(824)},
    {"RelayCTriggered", Url(825)},
    {"RelayAClosed", Url(826)},
    {"RelayBClosed", Url(827)},
    {"RelayCClosed", Url(828)},
    {"InputATriggered", Url(829)},
    {"InputBTriggered", Url(831)},
    {"InputCTriggered", Url(837)},
    {"InputAClosed", Url(838)},
    {"InputBClosed", Url(839)},
    {"InputCClosed", Url(840)},
};

class CPhoneActionURLModel : public CModelBase {
public:
    CPhoneActionURLModel() : CModelBase(10, kItems) {}

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        bool urlChanged = false;
        bool switched = false;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (!Store(name, value, changed)) continue;
            (name == "cActive" ? switched : urlChanged) = true;
        }
        const int result = changed.Save();
        if (result != result::kOk) return result;
        if (urlChanged) BroadcastSection(kUrls);
        // Names the key that changed, in the device's own byte order.
        if (switched)
            ipc_broadcast(static_cast<int>(Message::SectionChanged), static_cast<int>(kUrls), 0, &kActive,
                          sizeof kActive);
        return result;
    }
};

using CPhoneActionURLView = PlainView<10, "phoneActionURL">;

}  // namespace

EXPORT_SERVLET(createPhoneActionURLModel, CPhoneActionURLModel)
EXPORT_SERVLET(createPhoneActionURLView, CPhoneActionURLView)
