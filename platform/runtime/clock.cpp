// The device's clock is the machine's plus an offset, which is kept as a battery-backed clock would keep it.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/include/rl.h"
#include "platform/include/util/files.h"
#include "platform/runtime/folders.h"

namespace {

using Offset = std::atomic<int64_t>;  // microseconds
constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int64_t kLatestSecond = 253'402'300'799;  // the end of the year 9999

Offset* SharedOffset() {
    static auto* const offset = static_cast<Offset*>(util::MapSharedFile(NvramPath("clock"), sizeof(Offset), true));
    return offset;
}

int64_t MachineTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
}

}  // namespace

int rl_gettimeofday(timeval* now) {
    const Offset* offset = SharedOffset();
    const int64_t time = MachineTime() + (offset != nullptr ? offset->load() : 0);
    *now = {time / kMicrosecondsPerSecond, time % kMicrosecondsPerSecond};
    return 0;
}

int rl_settimeofday(const timeval* now) {
    Offset* offset = SharedOffset();
    if (offset == nullptr || now->tv_sec < 0 || now->tv_sec > kLatestSecond) return -1;
    *offset = now->tv_sec * kMicrosecondsPerSecond + now->tv_usec - MachineTime();
    return 0;
}
