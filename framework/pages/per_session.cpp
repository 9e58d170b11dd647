#include "framework/pages/per_session.h"

#include <atomic>

unsigned NextPerSessionSlot() {
    static std::atomic<unsigned> next = 0;
    return next++;
}

std::map<unsigned, std::any>& SessionlessValues() {
    static std::map<unsigned, std::any> values;
    return values;
}

void ForgetSessionlessValues() { SessionlessValues().clear(); }
