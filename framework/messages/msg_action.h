#pragma once

#include <atomic>
#include <string>

#include "framework/scoped_lock.h"
#include "platform/include/records/system.h"

// How far a firmware upgrade has come. Pages show the numbers.
enum class UpgradeCheck : int {
    None = 0,
    Prepared = 3,  // the device waits for the image
    Arriving = 2,  // at the web server
    Reading = 4,   // the request has reached the library
    Accepted = 1,
    PrepareFailed = -1,  // or the upgrader did not answer
    Failed = -2,
    UploadFailed = -5,
    Provisioning = 5,  // no upgrade: a provisioning run was started
};

constexpr bool IsUpgraderAnswer(UpgradeCheck check) {
    return check == UpgradeCheck::Accepted || check == UpgradeCheck::PrepareFailed || check == UpgradeCheck::Failed;
}

enum class AutoPCheck : int { Idle = 5, Requested = -2, Running = 3, Applied = 0, Failed = 1, Unchanged = 2 };
enum class RebootCheck : int { Idle = 0, UnderWay = 1, Failed = -1 };

// The status words that requests, worker threads and incoming messages share, and the handler of those messages.
class CIPCMsgAction {
public:
    static CIPCMsgAction* GetInstance();

    // The bus's callback, with the instance as `user`.
    static void ipc_handle(IPC_MSG* message, void* user);

    // Made by the host. Take it with a StatusLock.
    static inline RL_MUTEX* s_MutexForIPC = nullptr;

    // Written under the lock, read without.
    static inline std::atomic<UpgradeCheck> s_iUpgradeCheck = UpgradeCheck::None;
    static inline std::atomic<AutoPCheck> s_iAutoPCheck = AutoPCheck::Idle;
    static inline std::atomic<int> s_iSMSCheck = 1;
    static inline std::atomic<RebootCheck> s_iRebootCheck = RebootCheck::Idle;

    // Under the lock.
    std::string m_autoPFailureReason;
    bool m_released = false;
    bool m_requestRunning = false;

    // Of the request thread: a save or an upload is done, and the phone-in-use page has not yet said so.
    bool m_submitDone = false;

private:
    void ReleaseSrvletsInnerResources();
    void OnUpgraderState(const IPC_MSG& message);
    void OnProvisioningState(const IPC_MSG& message);
};

// Holds CIPCMsgAction::s_MutexForIPC. Uploaded files are written under it too, so that none is half written when the
// device is told to let go.
class StatusLock : ScopedLock {
public:
    StatusLock() : ScopedLock(CIPCMsgAction::s_MutexForIPC) {}
};

// 0 when a command's wait status says that it exited with 0, else -1.
int SystemReturnCheck(int status);
