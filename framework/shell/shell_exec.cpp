#include "framework/shell/shell_exec.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/include/util/process.h"

ProcessShellExec::~ProcessShellExec() {
    Kill();
    Wait();
}

int ProcessShellExec::Exec(const std::string& command, bool wait, bool capture) {
    Kill();
    Wait();

    int ends[2] = {-1, -1};
    if (capture && pipe2(ends, O_CLOEXEC) != 0) return -1;
    util::Descriptor output(ends[0]);
    {
        const util::Descriptor childsEnd(ends[1]);
        const std::scoped_lock lock(m_childMutex);
        m_child = util::SpawnShell(command, childsEnd.Get());
        m_forkFailed = m_child < 0 && util::NoProcessMade(errno);
    }
    if (wait) return OnExec(output);
    m_thread = std::thread([this, output = std::move(output)] { OnExec(output); });
    return 0;
}

int ProcessShellExec::OnExec(const util::Descriptor& output) {
    if (output) OnLogRun(output);

    // The child is only collected under the lock, so that Kill never hits a process id that has been given out again.
    const bool started = m_child > 0;
    siginfo_t end{};
    if (started) TEMP_FAILURE_RETRY(waitid(P_PID, static_cast<id_t>(m_child), &end, WEXITED | WNOWAIT));
    {
        const std::scoped_lock lock(m_childMutex);
        if (started) waitpid(std::exchange(m_child, -1), nullptr, 0);
    }
    if (output && m_callback) m_callback(Report::Ended, "");
    if (!started) return m_forkFailed ? -1 : kShellNotStarted;
    return end.si_code == CLD_EXITED ? end.si_status : -1;
}

void ProcessShellExec::OnLogRun(const util::Descriptor& output) {
    std::array<char, 4096> piece{};
    for (ssize_t count = 0; (count = TEMP_FAILURE_RETRY(read(output.Get(), piece.data(), piece.size()))) > 0;) {
        if (m_callback) m_callback(Report::Output, {piece.data(), static_cast<size_t>(count)});
    }
}

void ProcessShellExec::Kill() {
    const std::scoped_lock lock(m_childMutex);
    if (m_child > 0) kill(-m_child, SIGKILL);
}

void ProcessShellExec::Wait() {
    if (m_thread.joinable()) m_thread.join();
}
