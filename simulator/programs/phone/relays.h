// The door relays A to C, as the relay page sets them up.
#pragma once

#include <bitset>

namespace phone {

using Relays = std::bitset<3>;  // A is 0

// Switches each relay away from its state at rest, and back again after its hold time.
void OpenRelays(Relays relays);

}  // namespace phone
