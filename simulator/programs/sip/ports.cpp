// Publishes the SIP ports that this process listens on.
#include "platform/include/rl.h"
#include "platform/include/sip_ports.h"
#include "simulator/common/peer.h"

namespace {

constexpr uint16_t kUdpAndTcp = 5060;
constexpr uint16_t kTls = 5061;
constexpr uint16_t kSecondAccount = 5062;

const sim::OnStart kPublish([] {
    auto* ports = static_cast<SipPorts*>(rl_shm_get(kSipPortsMemoryKey, sizeof(SipPorts), 1, 0));
    if (ports != nullptr) *ports = {{0, kUdpAndTcp, kSecondAccount, kTls, 0}};
});

}  // namespace
