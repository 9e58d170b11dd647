#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/include/rl.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"

namespace {

constexpr const char* kLog = "/tmp/Messages";
constexpr const char* kOlderLog = "/tmp/Messages.0";
constexpr off_t kMaxLogSize = 100 * 1024;  // the log page shows files below 110 KiB
constexpr std::array kLevelNames = {"emerg", "alert", "crit", "err", "warn", "notice", "info", "debug"};

std::atomic<int> g_level = RL_ERR;

// The log stays open, and a line is one append, which the kernel keeps whole among all writers. Any process may start a
// new log, so each line first checks by name that the descriptor still holds the current one. The descriptor's number
// never changes once it is set: a new file takes its place through dup3, so that a thread writing at that moment writes
// to the old file or the new one, and never to a descriptor that something else has since been given.
std::atomic<int> g_log = -1;
// The file that it holds, which keeps its number for as long as it is open.
std::atomic<dev_t> g_logDevice = 0;
std::atomic<ino_t> g_logFile = 0;

bool IsCurrent(int log, const struct stat& current) {
    return log >= 0 && g_logDevice == current.st_dev && g_logFile == current.st_ino;
}

int Reopen() {
    const int fresh = open(kLog, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, util::kPrivateFile);
    struct stat opened {};
    if (fresh < 0 || fstat(fresh, &opened) != 0) {
        if (fresh >= 0) close(fresh);
        return -1;
    }
    int log = -1;
    if (!g_log.compare_exchange_strong(log, fresh)) {
        log = dup3(fresh, log, O_CLOEXEC);
        close(fresh);
    } else {
        log = fresh;
    }
    g_logDevice = opened.st_dev;
    g_logFile = opened.st_ino;
    return log;
}

void Append(const std::string& line) {
    struct stat current {};
    const bool present = stat(kLog, &current) == 0;
    int log = g_log.load();
    if (!present || !IsCurrent(log, current) || current.st_size + std::ssize(line) > kMaxLogSize) {
        const util::FileLock lock(RunPath("log.lock"));
        if (stat(kLog, &current) == 0 && current.st_size + std::ssize(line) > kMaxLogSize) rename(kLog, kOlderLog);
        log = Reopen();
    }
    if (log >= 0) util::WriteAll(log, line);
}

}  // namespace

void rl_log_reset_level(int level) { g_level = level; }

void rl_log(int level, const char* format, ...) {
    if (level > g_level.load(std::memory_order_relaxed)) return;

    std::array<char, 1024> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);

    // In UTC, because local time comes from the store, and the store logs. Lines come in bursts, within a second.
    timeval now{};
    rl_gettimeofday(&now);
    thread_local time_t stampedSecond = -1;
    thread_local std::array<char, 32> stamp{};
    if (now.tv_sec != stampedSecond) {
        tm utc{};
        stamp[0] = '\0';
        if (gmtime_r(&now.tv_sec, &utc) != nullptr) std::strftime(stamp.data(), stamp.size(), "%FT%TZ", &utc);
        stampedSecond = now.tv_sec;
    }
    const std::string_view levelName = kLevelNames[static_cast<size_t>(std::clamp<int>(level, RL_EMERG, RL_DEBUG))];
    const std::string_view message = util::Trim(text.data());

    std::string line;
    line.reserve(std::size(stamp) + std::strlen(program_invocation_short_name) + levelName.size() + message.size() + 5);
    line.append(stamp.data()).append(" ").append(program_invocation_short_name).append(" ").append(levelName);
    line.append(": ");
    // One call is one line, so that text from outside cannot forge another.
    std::ranges::transform(message, std::back_inserter(line),
                           [](char c) { return iscntrl(static_cast<unsigned char>(c)) != 0 ? ' ' : c; });
    line += '\n';
    Append(line);
}
