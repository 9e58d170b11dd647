#include "framework/uploads/upload_watchdog.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <thread>
#include <utility>

#include "framework/messages/msg_action.h"
#include "framework/timing.h"
#include "framework/uploads/upgrader.h"
#include "platform/include/libupd.h"

namespace {

constexpr const char* kSpoolFolder = "/tmp/webup/";
constexpr auto kInterval = std::chrono::milliseconds(50);
constexpr time_t kPatienceSeconds = 60;

std::jthread g_watchdog;

uintmax_t CheckTmpUploadSize() {
    uintmax_t total = 0;
    std::error_code error;
    std::filesystem::directory_iterator entry(kSpoolFolder, error);
    if (error) rl_log_err("dir is not exist %x", 0);
    for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
        std::error_code vanished;
        const uintmax_t size = entry->file_size(vanished);
        if (!vanished) total += size;
    }
    return total;
}

// A small image can pass through the spool between two looks, or never touch it.
bool ImageHasArrived() {
    const UpgradeCheck check = CIPCMsgAction::s_iUpgradeCheck;
    return check == UpgradeCheck::Reading || IsUpgraderAnswer(check);
}

// False when the image has arrived after all, and its progress must not be overwritten.
bool Report(UpgradeCheck check) {
    const StatusLock lock;
    if (ImageHasArrived()) return false;
    CIPCMsgAction::s_iUpgradeCheck = check;
    return true;
}

void FailUpload() {
    constexpr int kCheck = static_cast<int>(UpgradeCheck::UploadFailed);
    if (g_shmAddr == nullptr) {
        rl_log_crit("%s, shared memory address is NULL %x", "UploadTimeOutThrFun", 0);
        return;
    }
    rl_log_err(
        "upgrade time out at the beginning of upload or during the process of uploading/////// this status is %d",
        kCheck);
    fcgiCom::ProcessFailedOfUpgrade();
}

void UploadTimeOutThrFun(const std::stop_token& stop, timeval lastProgress) {
    constexpr int kFailedCheck = static_cast<int>(UpgradeCheck::UploadFailed);
    bool uploading = false;
    uintmax_t lastSize = 0;
    while (!ImageHasArrived()) {
        std::this_thread::sleep_for(kInterval);
        if (stop.stop_requested()) return;

        const uintmax_t size = CheckTmpUploadSize();
        if (uploading) rl_log_debug("UploadTimeOutThrFun check upload size=%ju", size);
        if (size != std::exchange(lastSize, size)) {
            lastProgress = GetTimeNow();
            if (!std::exchange(uploading, true)) Report(UpgradeCheck::Arriving);
            continue;
        }

        const bool timedOut = CalcTimeDiff(GetTimeNow(), lastProgress) >= kPatienceSeconds;
        const bool vanished = uploading && size == 0;
        if ((!timedOut && !vanished) || !Report(UpgradeCheck::UploadFailed)) continue;

        if (timedOut) fcgiCom::SetCfgUpgradeStatusFailed();
        if (!uploading) {
            rl_log_err("before upload rom time out");
        } else if (timedOut) {
            rl_log_err("uploading rom time out CIPCMsgAction::s_iUpgradeCheck=%d", kFailedCheck);
        } else {
            rl_log_err("upSizeNow insane?????? status=%d", kFailedCheck);
        }
        FailUpload();
        return;
    }
    rl_log_debug("uploading rom finished thread will exit normally");
    rl_log_debug("UPLOAD_FINISHED status=%d", static_cast<int>(CIPCMsgAction::s_iUpgradeCheck.load()));
}

}  // namespace

bool StartUploadWatchdog() try {
    g_watchdog = std::jthread(UploadTimeOutThrFun, GetTimeNow());
    return true;
} catch (const std::system_error&) {
    return false;
}

void StopUploadWatchdog() { g_watchdog = std::jthread(); }

bool SpoolHasRoomForImage() {
    struct statvfs spool {};
    return statvfs(kSpoolFolder, &spool) == 0 &&
           static_cast<uintmax_t>(spool.f_bavail) * spool.f_frsize >= libupd_get_rom_capacity();
}
