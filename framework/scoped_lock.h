#pragma once

#include "platform/include/rl.h"

// Holds one of the mutexes that the host makes.
class ScopedLock {
public:
    explicit ScopedLock(RL_MUTEX* mutex) : m_mutex(mutex) { rl_mutex_lock(m_mutex); }
    ScopedLock(const ScopedLock&) = delete;
    ~ScopedLock() { rl_mutex_unlock(m_mutex); }

private:
    RL_MUTEX* m_mutex;
};
