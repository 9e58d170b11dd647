#pragma once

#include <chrono>
#include <string>

#include "platform/include/records/system.h"
#include "platform/include/util/handles.h"

namespace bus {

constexpr int kEveryone = -1;  // the destination of a broadcast

// A socket in the bus's folder.
class Mailbox {
public:
    static Mailbox OfProcess(int process);
    // Gets a copy of every message that anyone sends.
    static Mailbox Monitor();

    Mailbox(Mailbox&&) = default;
    ~Mailbox();

    explicit operator bool() const { return static_cast<bool>(m_socket); }
    // False once a boot has swept the socket away.
    bool IsReachable() const;

    // False when nothing came within `limit` (a negative one is none), or after Close.
    bool Receive(IPC_MSG& message, std::chrono::milliseconds limit);
    // Wakes a Receive on another thread.
    void Close();

private:
    explicit Mailbox(const std::string& name);

    std::string m_path;
    util::Descriptor m_socket;
};

// Puts a message, of which `length` bytes of data are in use, into its destination's mailbox and every monitor's.
// False when it was for one process, and that one did not get it.
bool Post(const IPC_MSG& message, size_t length);

// "TO 0xID P1 P2", where TO is "all" for a broadcast.
std::string Describe(const IPC_MSG& message);

}  // namespace bus
