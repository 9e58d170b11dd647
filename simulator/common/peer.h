// The frame of the device's other processes. Each of a process's files declares, at namespace scope, what it reacts to:
//     const sim::OnMessage kKeyPressed(Message::KeyPressed, [](const IPC_MSG& message) { ... });
// Reactions, and the process's sim::Commands, run one at a time.
#pragma once

#include "platform/include/messages.h"
#include "simulator/common/commands.h"

namespace sim {

struct OnStart {
    explicit OnStart(void (*react)()) noexcept;
};

// Several reactions may wait for one message.
struct OnMessage {
    OnMessage(Message id, void (*react)(const IPC_MSG&)) noexcept;
};

// About ten times a second, for what no message announces.
struct OnTick {
    explicit OnTick(void (*react)()) noexcept;
};

// The process's main loop. `name` is its program's.
int RunPeer(Process process, const char* name);

}  // namespace sim
