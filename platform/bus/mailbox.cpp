#include "platform/bus/mailbox.h"

#include <poll.h>

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <random>
#include <set>

#include "platform/include/util/files.h"
#include "platform/include/util/unix_socket.h"
#include "platform/runtime/folders.h"

namespace bus {
namespace {

constexpr size_t kHeaderSize = offsetof(IPC_MSG, data);
constexpr std::string_view kMonitorPrefix = "monitor-";

// How long a sender waits for room in a full mailbox. A live process empties its own far sooner.
constexpr timeval kPatience{0, 500'000};

std::mutex g_sendMutex;
// Mailboxes that used up a sender's patience. They get none again until they have taken a message.
std::set<std::string> g_stuck;

std::string PathOf(const std::string& name) { return RunPath("bus/" + name); }

bool Deliver(const std::string& name, const IPC_MSG& message, size_t length) {
    // A socket for each message: what lies unread at a stuck peer counts against the socket that sent it.
    const util::Descriptor sender(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    setsockopt(sender.Get(), SOL_SOCKET, SO_SNDTIMEO, &kPatience, sizeof kPatience);
    const util::UnixAddress address(PathOf(name));
    const int flags = MSG_NOSIGNAL | (g_stuck.contains(name) ? MSG_DONTWAIT : 0);
    if (TEMP_FAILURE_RETRY(sendto(sender.Get(), &message, kHeaderSize + length, flags, address.Get(),
                                  util::UnixAddress::Size())) >= 0) {
        g_stuck.erase(name);
        return true;
    }
    if (errno == EAGAIN) g_stuck.insert(name);
    if (errno == ECONNREFUSED && name.starts_with(kMonitorPrefix)) unlink(PathOf(name).c_str());
    return false;
}

}  // namespace

Mailbox::Mailbox(const std::string& name) : m_path(PathOf(name)), m_socket(util::BindUnixSocket(m_path, SOCK_DGRAM)) {}

Mailbox Mailbox::OfProcess(int process) { return Mailbox(std::to_string(process)); }

Mailbox Mailbox::Monitor() { return Mailbox(std::string(kMonitorPrefix) + std::to_string(std::random_device()())); }

Mailbox::~Mailbox() {
    if (m_socket) unlink(m_path.c_str());
}

bool Mailbox::IsReachable() const { return util::Exists(m_path); }

bool Mailbox::Receive(IPC_MSG& message, std::chrono::milliseconds limit) {
    pollfd readable{m_socket.Get(), POLLIN, 0};
    if (TEMP_FAILURE_RETRY(poll(&readable, 1, static_cast<int>(limit.count()))) != 1) return false;
    message = {};
    // One byte short, so that the data ends in a zero whatever was sent.
    return recv(m_socket.Get(), &message, sizeof message - 1, MSG_DONTWAIT) >= static_cast<ssize_t>(kHeaderSize);
}

void Mailbox::Close() { shutdown(m_socket.Get(), SHUT_RDWR); }

bool Post(const IPC_MSG& message, size_t length) {
    const std::scoped_lock lock(g_sendMutex);
    // Monitors first, so that they never see an answer before its question.
    std::vector<std::string> processes;
    for (std::string& name : util::ListFolder(PathOf(""))) {
        if (name.starts_with(kMonitorPrefix)) {
            Deliver(name, message, length);
        } else {
            processes.push_back(std::move(name));
        }
    }
    if (message.destination != kEveryone) return Deliver(std::to_string(message.destination), message, length);
    for (const std::string& name : processes) Deliver(name, message, length);
    return true;
}

std::string Describe(const IPC_MSG& message) {
    const std::string to = message.destination == kEveryone ? "all" : std::to_string(message.destination);
    return util::Format("%s 0x%X %d %d", to.c_str(), message.id, message.param1, message.param2);
}

}  // namespace bus
