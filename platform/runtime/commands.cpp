#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "platform/include/rl.h"
#include "platform/include/util/process.h"

namespace {

int Run(const char* command, std::chrono::milliseconds limit, int failureLogLevel) {
    int status = -1;
    if (const pid_t shell = util::SpawnShell(command); shell > 0) {
        const bool inTime = util::AwaitExit(shell, limit);
        if (!inTime) kill(-shell, SIGKILL);
        if (TEMP_FAILURE_RETRY(waitpid(shell, &status, 0)) != shell || !inTime) status = -1;
    }
    if (status != 0) rl_log(failureLogLevel, "command \"%s\" ended with status %d", command, status);
    return status;
}

}  // namespace

int rl_system_ex(const char* command, int seconds, int failureLogLevel) {
    return Run(command, std::chrono::seconds(seconds), failureLogLevel);
}

int rl_system_100ms_ex(const char* command, int tenths, int failureLogLevel) {
    return Run(command, tenths * std::chrono::milliseconds(100), failureLogLevel);
}
