// The SIP ports that the SIP process has open, which it publishes in shared memory.
#pragma once

#include <cstdint>

constexpr int kSipPortsMemoryKey = 0xA140;

// Entries 1 to 3 are the ports in use; entry 0 is the SIP process's own.
struct SipPorts {
    uint16_t entries[5];
};
static_assert(sizeof(SipPorts) == 10);
