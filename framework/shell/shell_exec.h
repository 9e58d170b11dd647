#pragma once

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/include/util/handles.h"

// Runs one shell command at a time, and can hand over its output while it runs.
class ProcessShellExec {
public:
    enum class Report { Output, Ended };
    // Gets each piece of output, of at most 4096 bytes, and after the last one Ended with "".
    using OutputCallback = std::function<void(Report, std::string_view)>;

    ProcessShellExec() = default;
    ProcessShellExec(const ProcessShellExec&) = delete;
    ~ProcessShellExec();

    void SetExecOutputCb(OutputCallback callback) { m_callback = std::move(callback); }

    // As a shell ends that cannot run its command.
    static constexpr int kShellNotStarted = 127;

    // With `wait`, returns the exit code: kShellNotStarted when the shell could not be started, -1 when no process or
    // no pipe for `capture` could be made, or the command was ended by a signal. Without, it returns 0 at once (-1
    // without a pipe), and the callback runs on the runner's own thread. `capture` takes both output and errors.
    int Exec(const std::string& command, bool wait, bool capture);

    // Ends the command, and all that it started.
    void Kill();
    void Wait();

private:
    int OnExec(const util::Descriptor& output);
    void OnLogRun(const util::Descriptor& output);

    OutputCallback m_callback;
    std::thread m_thread;
    std::mutex m_childMutex;
    pid_t m_child = -1;
    bool m_forkFailed = false;  // of the last Exec
};
