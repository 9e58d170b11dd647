/*
 * Runs a process as a set of reactions to its start, to messages and to ticks. Objects at
 * namespace scope fill the lists before main; RunPeer then joins the message bus and loops over
 * control commands and ticks. Handle and the loop share one mutex, so a slow reaction holds up the
 * others.
 */
#include "simulator/common/peer.h"

#include <poll.h>

#include <mutex>

#include "platform/include/rl.h"
#include "platform/include/settings.h"

namespace sim {
namespace {

constexpr int kTickMilliseconds = 100;

struct Reactions {
    std::mutex oneAtATime;
    std::vector<void (*)()> onStart;
    std::vector<void (*)()> onTick;
    std::vector<std::pair<Message, void (*)(const IPC_MSG&)>> onMessage;
};

Reactions& TheReactions() {
    static Reactions reactions;
    return reactions;
}

void Handle(IPC_MSG* message, void* /*user*/) {
    const std::scoped_lock lock(TheReactions().oneAtATime);
    for (const auto& [id, react] : TheReactions().onMessage) {
        if (id == static_cast<Message>(message->id)) react(*message);
    }
}

const OnMessage kLogLevel(Message::LogLevelChanged, [](const IPC_MSG& message) { rl_log_reset_level(message.param1); });

}  // namespace

OnStart::OnStart(void (*react)()) noexcept { TheReactions().onStart.push_back(react); }
OnTick::OnTick(void (*react)()) noexcept { TheReactions().onTick.push_back(react); }
OnMessage::OnMessage(Message id, void (*react)(const IPC_MSG&)) noexcept {
    TheReactions().onMessage.emplace_back(id, react);
}

int RunPeer(Process process, const char* name) {
    Reactions& reactions = TheReactions();
    rl_log_reset_level(ReadNumber(setting::kLogLevel, RL_ERR));

    // Held through ipc_init and the start reactions, so that a message arriving early waits in
    // Handle until they are done.
    std::unique_lock lock(reactions.oneAtATime);
    if (ipc_init(static_cast<int>(process), Handle, nullptr) != 0) return 1;
    for (const auto react : reactions.onStart) react();
    // Last, because init takes the socket as the sign that the process is up.
    const util::Descriptor control = OpenControlSocket(name);

    for (;;) {
        // Messages get their turn while the loop waits in poll. A command ends the wait early, so
        // the ticks after it come sooner than the interval.
        lock.unlock();
        pollfd asked{control.Get(), POLLIN, 0};
        poll(&asked, 1, kTickMilliseconds);
        lock.lock();
        if (asked.revents != 0) ServeControlSocket(control);
        for (const auto react : reactions.onTick) react();
    }
}

}  // namespace sim
