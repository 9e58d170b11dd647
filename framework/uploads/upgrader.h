// The hand-off of a firmware image to the upgrader program, through its shared memory.
#pragma once

#include <atomic>

// The upgrader's shared memory; null until fcgiCom::GetShmAddr has succeeded.
extern std::atomic<void*> g_shmAddr;

namespace fcgiCom {

// Attaches g_shmAddr. 0, or -1.
int GetShmAddr();
char* GetShmAddrOfRom();
void SetUpgraderShmInfo(int state);

// Starts the upgrader program, once in the life of the process.
void InvokeUpgrader();

// Starts again the applications that an upgrade stopped, when it has failed; those that still run go on.
void StartStoppedApplications();

// Marks the upgrade as failed in the device status, unless a call is in progress.
void SetCfgUpgradeStatusFailed();
// Marks it again once the device status is free, after a call that hid it, since only a reboot starts the upgrader
// again. Under the status lock.
void KeepUpgradeFailure();

// The same, and then starts the upgrader with word that the image is bad, so that it can restore the device, and the
// stopped applications again.
void ProcessFailedOfUpgrade();
// The same, when the shared memory may not be attached yet.
void ProcessFailedOfUploadRom();

}  // namespace fcgiCom
