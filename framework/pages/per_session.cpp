#include "framework/pages/per_session.h"

#include <atomic>

unsigned NextPerSessionSlot() {
    static std::atomic<unsigned> next = 0;
    return next++;
}
