/*
 * Gives ctl two commands for the message bus: one sends the web process a single message under the
 * phone process's identity, the other prints the messages that a monitor mailbox receives. Both
 * are registered by static sim::Command objects and return an exit code or sim::kWrongUsage.
 * Watching ends only when its output can no longer be written.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include "platform/bus/mailbox.h"
#include "platform/include/messages.h"
#include "simulator/common/commands.h"

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(20);

// Decimal, or hexadecimal after "0x".
std::optional<int> ParseNumber(const std::string& word) {
    char* end = nullptr;
    // The base is chosen here because base 0 would read a leading zero as octal: "010" gives 10,
    // and "0x10" gives 16.
    const long number = std::strtol(word.c_str(), &end, word.starts_with("0x") || word.starts_with("0X") ? 16 : 10);
    if (word.empty() || *end != '\0') return std::nullopt;
    return static_cast<int>(number);
}

const sim::Command kSend("send", [](const sim::Words& words) {
    if (words.size() != 3 && words.size() != 4) return sim::kWrongUsage;
    const auto id = ParseNumber(words[0]);
    const auto param1 = ParseNumber(words[1]);
    const auto param2 = ParseNumber(words[2]);
    if (!id || !param1 || !param2) return sim::kWrongUsage;

    ipc_init(static_cast<int>(Process::Phone), nullptr, nullptr);
    const auto message = static_cast<Message>(*id);
    // A fourth word travels as text with the two numbers.
    const int result = words.size() == 4 ? SendText(Process::Web, message, words[3], *param1, *param2)
                                         : Send(Process::Web, message, *param1, *param2);
    if (result != 0) std::fputs("ctl: the web process did not take the message\n", stderr);
    return result == 0 ? 0 : 1;
});

bool Print(const IPC_MSG& message) {
    std::puts(bus::Describe(message).c_str());
    return std::fflush(stdout) == 0;
}

// A reboot sweeps the monitor's socket away, and then it makes another.
const sim::Command kWatch("watch", [](const sim::Words& words) {
    if (!words.empty()) return sim::kWrongUsage;
    for (bool announced = false;; std::this_thread::sleep_for(kLookInterval)) {
        bus::Mailbox monitor = bus::Mailbox::Monitor();
        // The line is printed for the first mailbox only, so a caller can wait for it before
        // sending, and later mailboxes take over silently.
        if (monitor && !std::exchange(announced, true)) {
            std::puts("watching");
            std::fflush(stdout);
        }
        for (IPC_MSG message{}; monitor;) {
            if (monitor.Receive(message, kLookInterval)) {
                // A failed flush means that nobody reads the output any more.
                if (!Print(message)) return 1;
            } else if (!monitor.IsReachable()) {
                // Receive also fails when the interval passes without a message. Only an
                // unreachable mailbox is given up, and the outer loop makes the next one.
                break;
            }
        }
    }
});

}  // namespace
