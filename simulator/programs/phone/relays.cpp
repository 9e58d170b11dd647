/*
 * Switches the door relays away from their rest level, and back once their hold time is over.
 * OpenRelays notes in g_closing when each relay it opens is due, and the tick handler returns the
 * due ones to rest and clears their entries. An empty entry means that nothing is left to close.
 */
#include "simulator/programs/phone/relays.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "platform/include/devctrl.h"
#include "platform/include/settings.h"
#include "simulator/common/peer.h"

namespace phone {
namespace {

using Clock = std::chrono::steady_clock;

// Plus the relay.
constexpr Address kAtRest{Section::Door, 155};
constexpr Address kHoldSeconds{Section::Door, 158};

std::array<std::optional<Clock::time_point>, Relays().size()> g_closing;

// 1 for a relay that is inverted.
int AtRest(int relay) { return ReadNumber(kAtRest + relay) == 1 ? 1 : 0; }

const sim::OnTick kClose([] {
    for (int relay = 0; relay < std::ssize(g_closing); ++relay) {
        if (!g_closing[relay] || *g_closing[relay] > Clock::now()) continue;
        devctrl_set_relay(relay, AtRest(relay));
        g_closing[relay].reset();
    }
});

}  // namespace

void OpenRelays(Relays relays) {
    for (int relay = 0; relay < std::ssize(g_closing); ++relay) {
        if (!relays[relay]) continue;
        devctrl_set_relay(relay, 1 - AtRest(relay));
        const int seconds = std::max(1, ReadNumber(kHoldSeconds + relay, 1));
        // Opening a relay that is still open replaces its closing time, so the hold counts from
        // the last request.
        g_closing[relay] = Clock::now() + std::chrono::seconds(seconds);
    }
}

}  // namespace phone
