// Moments and spans on the device's clock.
#pragma once

#include "platform/include/rl.h"

inline timeval GetTimeNow() {
    timeval now{};
    rl_gettimeofday(&now);
    return now;
}

inline double SecondsBetween(const timeval& later, const timeval& earlier) {
    return static_cast<double>(later.tv_sec - earlier.tv_sec) +
           static_cast<double>(later.tv_usec - earlier.tv_usec) / 1e6;
}

// Whole seconds.
inline time_t CalcTimeDiff(const timeval& later, const timeval& earlier) {
    return static_cast<time_t>(SecondsBetween(later, earlier));
}

// Milliseconds since `start`.
inline double GetDiffTime(const timeval& start) { return SecondsBetween(GetTimeNow(), start) * 1000; }
