#pragma once

#include <atomic>

// The wires of the simulated hardware. Device control is on one side of them, the world outside on the other.
struct Board {
    std::atomic<int> relays[3];
    std::atomic<int> inputs[5];
    std::atomic<int> lightSensor;

    // Null when the device is not up.
    static Board* Get();
};
