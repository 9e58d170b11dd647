// One-shot timers on the device's clock.
#pragma once

#include "platform/include/records/system.h"

extern "C" {

// A timer to fill in and arm; null on failure. It stays the service's, which frees it after its callback.
TIMER_T* create_timer();
void set_timer(TIMER_T* timer);

// Drops all timers. No callback runs after this returns.
void stop_timers();
}
