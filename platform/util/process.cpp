/*
 * Starts shell commands in a clean process setting and waits, up to a limit, for a process to end.
 * AwaitExit does not reap the child, so its exit status is still there for the caller to collect.
 */
#include "platform/include/util/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>

#include <cerrno>
#include <csignal>

#include "platform/include/util/handles.h"

namespace util {

pid_t SpawnShell(const std::string& command, int output) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&files, output, STDERR_FILENO);
    }
    // Comes last, since output itself may be among the descriptors closed here.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Blocked and ignored signals would otherwise pass to the command. It also leads a new process
    // group, whose number is its pid, so one signal can reach the shell and its children.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t child = -1;
    const int error = posix_spawn(&child, "/bin/sh", &files, &attributes, const_cast<char**>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (error == 0) return child;
    // posix_spawn returns its error instead of setting errno.
    errno = error;
    return -1;
}

bool AwaitExit(pid_t child, std::chrono::milliseconds limit) {
    const Descriptor process(static_cast<int>(syscall(SYS_pidfd_open, child, 0)));
    pollfd ended{process.Get(), POLLIN, 0};
    return process && TEMP_FAILURE_RETRY(poll(&ended, 1, static_cast<int>(limit.count()))) == 1;
}

}  // namespace util
