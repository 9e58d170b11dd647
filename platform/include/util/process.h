#pragma once

#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace util {

// Starts `sh -c command` as the leader of a new process group, with default signals, no input and none of the caller's
// descriptors. Its output and errors go to `output`, or with -1 where the caller's own go. Returns -1 on failure, with
// errno set: see NoProcessMade.
pid_t SpawnShell(const std::string& command, int output = -1);

// Whether SpawnShell's errno says that no process could be made, rather than that the one made could not run the shell.
inline bool NoProcessMade(int error) { return error == EAGAIN || error == ENOMEM || error == ENOSPC; }

// Waits for a child to end, without collecting it. False when it still runs after `limit`.
bool AwaitExit(pid_t child, std::chrono::milliseconds limit);

}  // namespace util
