#include "framework/uploads/upgrader.h"

#include <thread>

#include "framework/http/request.h"
#include "framework/messages/msg_action.h"
#include "framework/pages/model_base.h"
#include "framework/timing.h"
#include "platform/include/libupd.h"

std::atomic<void*> g_shmAddr = nullptr;

namespace {

constexpr int g_semId = LIBUPD_SEMAPHORE;
constexpr size_t kLargeImage = 204800;
constexpr int kLooksForAnswer = 20001;  // a millisecond apart

// Once an upgrade has failed, only a reboot starts the upgrader again.
std::atomic<bool> g_upgradeFailed = false;

// Keeps the upgrader from reading a half-written image.
class ImageLock {
public:
    ImageLock() : m_held(rl_sem_lock(g_semId) == 0) {}
    ImageLock(const ImageLock&) = delete;
    ~ImageLock() {
        if (m_held) rl_sem_unlock(g_semId);
    }
    explicit operator bool() const { return m_held; }

private:
    bool m_held;
};

void FailUpgrade(const char* caller) {
    fcgiCom::SetCfgUpgradeStatusFailed();
    fcgiCom::SetUpgraderShmInfo(LIBUPD_IMAGE_BAD);
    rl_log_err("[UPGD] %s enter", caller);
    fcgiCom::InvokeUpgrader();
    fcgiCom::StartStoppedApplications();
}

// The image goes straight from the request into shared memory. Only the last piece is held back, which is long enough
// to hold the whole closing boundary.
bool CopyImage(CHttpRequest& request) {
    constexpr size_t kPiece = CHttpRequest::kPieceSize;
    const ImageLock lock;
    std::span<char> room(fcgiCom::GetShmAddrOfRom(), libupd_get_rom_capacity());
    rl_log_debug("Shared Memory Addr=%p, semId=%d", g_shmAddr.load(), g_semId);
    rl_log_debug("Shared Memory of ROM: Addr=%p", static_cast<void*>(room.data()));

    while (request.GetContentLength() - request.GetCurContLenth() >= 2 * kPiece) {
        if (!lock || room.size() < kPiece || !request.ReadContent(room.first(kPiece))) {
            rl_log_crit("%s, GetContent error: content wrong: %s", "UpgradePhone", "");
            return false;
        }
        room = room.subspan(kPiece);
    }

    const std::string last = request.ReadLongContent();
    const size_t end = fcgiCom::FindContentRealEnd(last, request.GetBoundary());
    rl_log_debug("upgrade find boundary end=%zd, tmpReadLength=%zu", static_cast<ssize_t>(end), last.size());
    if (!last.empty() && (end == std::string::npos || request.GetFileHeader().empty())) {
        rl_log_crit("%s, dest end not found dest boundary=%s", "UpgradePhone", request.GetBoundary().c_str());
        return false;
    }
    if (!lock || last.empty() || end > room.size()) {
        rl_log_crit("%s, end content GetContent error: content wrong: %s", "UpgradePhone", "");
        return false;
    }
    last.copy(room.data(), end);
    rl_log_debug("end write already %zu bytes", libupd_get_rom_capacity() - room.size() + end);
    return true;
}

bool AwaitUpgrader(const timeval& start) {
    for (int look = 0; look < kLooksForAnswer; ++look) {
        const UpgradeCheck check = CIPCMsgAction::s_iUpgradeCheck;
        if (!IsUpgraderAnswer(check)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        rl_log_debug("[TEST_RECEIVE_UPD_ TIME]: from start upgrade to receive msg time=%f", GetDiffTime(start));
        if (check == UpgradeCheck::PrepareFailed) rl_log_err("upgrade prepared failed go on... %d", -1);
        if (check == UpgradeCheck::Accepted) rl_log_info("upgrade prepared ok and go on ");
        if (check == UpgradeCheck::Failed) rl_log_err("upgrade failed go on... %d", -1);
        return true;
    }
    {
        const StatusLock lock;
        CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::PrepareFailed;
        g_upgradeFailed = true;
        SetDeviceStatus(DeviceStatus::UpgradeFailed);
    }
    rl_log_emerg("check upgrade status time out");
    fcgiCom::StartStoppedApplications();
    return false;
}

bool CanTakeImage(const CHttpRequest& request) {
    if (!request.GetIsPost()) return false;
    const size_t length = request.GetContentLength();
    if (length == 0) {
        rl_log_info("GetContent error: content length wrong");
        return false;
    }
    if (length > kLargeImage) rl_log_info("GetContent info: content length too long contlenth=%zu", length);
    if (g_shmAddr == nullptr) rl_log_crit("%s, shared memory address is NULL %x", "UpgradePhone", 0);
    return g_shmAddr != nullptr;
}

}  // namespace

int CModelBase::UpgradePhone(CHttpRequest& request) {
    if (!CanTakeImage(request)) {
        // The other applications are stopped by now, and a device left "upgrading" would never come back.
        if (IsUpgrading(GetDeviceStatus())) fcgiCom::ProcessFailedOfUploadRom();
        return result::kFailed;
    }
    if (!CopyImage(request)) {
        fcgiCom::ProcessFailedOfUpgrade();
        return result::kFailed;
    }
    rl_log_info("begin upgrade from srvlet despite the ROM file check result");
    const timeval start = GetTimeNow();
    fcgiCom::SetUpgraderShmInfo(LIBUPD_IMAGE_READY);
    rl_log_info("set upgrader state ok");
    fcgiCom::InvokeUpgrader();
    return AwaitUpgrader(start) ? result::kOk : result::kFailed;
}

namespace fcgiCom {

int GetShmAddr() {
    g_shmAddr = libupd_get_share_memory();
    if (g_shmAddr != nullptr) return 0;
    rl_log_crit("%s, shared memory address is NULL %x", __func__, 0);
    return -1;
}

char* GetShmAddrOfRom() { return libupd_get_rom_start_addr(g_shmAddr); }

void SetUpgraderShmInfo(int state) { libupd_set_state(g_shmAddr, state); }

void InvokeUpgrader() {
    constexpr int kAttempts = 3;
    static std::atomic<bool> started = false;
    if (started.exchange(true)) return;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int status = rl_system_ex("/app/bin/upgrader &", 10, 6);
        rl_log_info("%s result of system is %d", __func__, status);
        if (SystemReturnCheck(status) == 0) return;
        rl_log_emerg("%s err result of system is %d", __func__, -1);
    }
}

void StartStoppedApplications() {
    if (rl_system_ex("sh /app/scripts/startapps.sh", 10, RL_ERR) != 0) rl_log_emerg("%s failed", __func__);
}

void SetCfgUpgradeStatusFailed() {
    g_upgradeFailed = true;
    if (GetDeviceStatus() == DeviceStatus::Talking) return;
    SetDeviceStatus(DeviceStatus::UpgradeFailed);
    BroadcastSection(Section::Status);
}

void KeepUpgradeFailure() {
    const DeviceStatus status = GetDeviceStatus();
    const bool busy = status == DeviceStatus::Talking || status == DeviceStatus::Provisioning || IsUpgrading(status);
    if (g_upgradeFailed && !busy && status != DeviceStatus::UpgradeFailed) SetCfgUpgradeStatusFailed();
}

void ProcessFailedOfUpgrade() { FailUpgrade(__func__); }

void ProcessFailedOfUploadRom() {
    rl_log_debug("GetShmAddr once again...");
    GetShmAddr();
    FailUpgrade(__func__);
}

}  // namespace fcgiCom
