// What the relay and input pages read of the door hardware.
#pragma once

#include <string>

#include "platform/include/devctrl.h"

namespace door {

// A relay or door input counts as active only when it reads 1: anything else, such as -1 for a missing one, is idle.
inline bool IsActive(int reading) { return reading == 1; }

inline std::string StateText(int reading) { return IsActive(reading) ? "1" : "0"; }

}  // namespace door
