#include "platform/include/timer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

#include "platform/include/rl.h"

namespace {

// The device's clock can be set at any moment, so armed timers are looked at, not slept for.
constexpr auto kResolution = std::chrono::milliseconds(50);

struct Timer {
    TIMER_T record{};
    bool armed = false;
};

std::mutex g_mutex;
std::condition_variable_any g_changed;
std::list<Timer> g_timers;
std::jthread g_thread;

bool IsDue(const Timer& timer) {
    timeval now{};
    rl_gettimeofday(&now);
    if (!timer.armed) return false;
    return static_cast<int32_t>(static_cast<uint32_t>(now.tv_sec) - static_cast<uint32_t>(timer.record.expiry)) >= 0;
}

void Serve(const std::stop_token& stop) {
    std::unique_lock lock(g_mutex);
    while (g_changed.wait(lock, stop, [] { return !g_timers.empty(); }) && !stop.stop_requested()) {
        const auto due = std::find_if(g_timers.begin(), g_timers.end(), IsDue);
        if (due == g_timers.end()) {
            g_changed.wait_for(lock, stop, kResolution, [] { return false; });
            continue;
        }
        const auto callback = due->record.callback;
        g_timers.erase(due);
        lock.unlock();
        if (callback != nullptr) callback();
        lock.lock();
    }
}

}  // namespace

TIMER_T* create_timer() {
    const std::scoped_lock lock(g_mutex);
    return &g_timers.emplace_back().record;
}

void set_timer(TIMER_T* timer) {
    const std::scoped_lock lock(g_mutex);
    for (Timer& each : g_timers) each.armed = each.armed || &each.record == timer;
    if (!g_thread.joinable()) g_thread = std::jthread(Serve);
    g_changed.notify_all();
}

void stop_timers() {
    g_thread = std::jthread();
    const std::scoped_lock lock(g_mutex);
    g_timers.clear();
}
