// Action requests, which the web process forwards and then waits for.
#include "platform/include/settings.h"
#include "simulator/common/peer.h"

namespace {

const sim::OnMessage kAction(Message::ActionRequest, [](const IPC_MSG& /*request*/) {
    Send(Process::Web, Message::ActionAnswer, GetDeviceStatus() == DeviceStatus::Talking ? 1 : 0);
});

}  // namespace
