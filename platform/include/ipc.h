// The message bus between the device's processes. See messages.h for who is on it and what they say.
#pragma once

#include "platform/include/records/system.h"

extern "C" {

using IPC_HANDLER = void (*)(IPC_MSG* message, void* user);

// Joins the bus as `process`. The handler gets each message in turn, on a thread of the bus; without a handler the
// process only sends. 0, or -1.
int ipc_init(int process, IPC_HANDLER handler, void* user);

// Leaves the bus. The handler has returned for the last time when this does.
void ipc_exit();

// A live process gets every message, in order. -1 when the destination is missing or stuck, or the data is too long.
int ipc_send(int destination, int id, int param1, int param2, const void* data, int length);

// To every process on the bus, the sender included.
int ipc_broadcast(int id, int param1, int param2, const void* data, int length);
}
