#include "platform/include/ipc.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/bus/mailbox.h"

namespace {

// The kernel queues only a handful of datagrams, so one thread does nothing but empty the mailbox, and a second one
// calls the handler, which may take its time.
class Receiver {
public:
    Receiver(bus::Mailbox mailbox, IPC_HANDLER handler, void* user)
        : m_mailbox(std::move(mailbox)),
          m_reader([this](const std::stop_token& stop) { Read(stop); }),
          m_dispatcher([this, handler, user](const std::stop_token& stop) { Dispatch(stop, handler, user); }) {}

private:
    static constexpr size_t kMaxWaiting = 1024;

    void Read(const std::stop_token& stop) {
        const std::stop_callback wake(stop, [this] { m_mailbox.Close(); });
        IPC_MSG message{};
        while (!stop.stop_requested()) {
            if (!m_mailbox.Receive(message, std::chrono::milliseconds(-1))) continue;
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, stop, [this] { return m_waiting.size() < kMaxWaiting; });
            m_waiting.push_back(message);
            m_changed.notify_all();
        }
    }

    void Dispatch(const std::stop_token& stop, IPC_HANDLER handler, void* user) {
        std::unique_lock lock(m_mutex);
        while (m_changed.wait(lock, stop, [this] { return !m_waiting.empty(); }) && !stop.stop_requested()) {
            IPC_MSG message = m_waiting.front();
            m_waiting.pop_front();
            m_changed.notify_all();
            lock.unlock();
            handler(&message, user);
            lock.lock();
        }
    }

    bus::Mailbox m_mailbox;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<IPC_MSG> m_waiting;
    std::jthread m_reader;
    std::jthread m_dispatcher;
};

std::atomic<int> g_self = 0;
std::unique_ptr<Receiver> g_receiver;

}  // namespace

int ipc_init(int process, IPC_HANDLER handler, void* user) {
    ipc_exit();
    g_self = process;
    if (handler == nullptr) return 0;
    bus::Mailbox mailbox = bus::Mailbox::OfProcess(process);
    if (!mailbox) return -1;
    g_receiver = std::make_unique<Receiver>(std::move(mailbox), handler, user);
    return 0;
}

void ipc_exit() { g_receiver.reset(); }

int ipc_send(int destination, int id, int param1, int param2, const void* data, int length) {
    IPC_MSG message{destination, id, g_self, param1, param2, {}};
    const size_t used = data != nullptr && length > 0 ? static_cast<size_t>(length) : 0;
    if (used >= sizeof message.data) return -1;
    if (used > 0) std::memcpy(message.data, data, used);
    return bus::Post(message, used) ? 0 : -1;
}

int ipc_broadcast(int id, int param1, int param2, const void* data, int length) {
    return ipc_send(bus::kEveryone, id, param1, param2, data, length);
}
