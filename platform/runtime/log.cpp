#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>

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

void Append(const std::string& line) {
    const util::FileLock lock(RunPath("log.lock"));
    struct stat status {};
    if (stat(kLog, &status) == 0 && status.st_size + std::ssize(line) > kMaxLogSize) rename(kLog, kOlderLog);
    const util::Descriptor log(open(kLog, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, util::kPrivateFile));
    if (log) util::WriteAll(log.Get(), line);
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

    // One call is one line, so that text from outside cannot forge another.
    std::string message(util::Trim(text.data()));
    std::ranges::replace_if(
        message, [](unsigned char c) { return iscntrl(c) != 0; }, ' ');

    // In UTC, because local time comes from the store, and the store logs.
    timeval now{};
    rl_gettimeofday(&now);
    tm utc{};
    std::array<char, 32> stamp{};
    if (gmtime_r(&now.tv_sec, &utc) != nullptr) std::strftime(stamp.data(), stamp.size(), "%FT%TZ", &utc);
    const char* levelName = kLevelNames[static_cast<size_t>(std::clamp<int>(level, RL_EMERG, RL_DEBUG))];
    Append(util::Format("%s %s %s: %s\n", stamp.data(), program_invocation_short_name, levelName, message.c_str()));
}
