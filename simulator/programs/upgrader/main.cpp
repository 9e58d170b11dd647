// The upgrader: installs the firmware image that the web process has put into the shared image area, and reboots into
// it. The host starts it once an image is there, or once it has given up on one. The image area's state is the web
// process's word to it, and it only reads it.
#include <chrono>
#include <thread>

#include "platform/include/devctrl.h"
#include "platform/include/libupd.h"
#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "simulator/common/firmware.h"

namespace {

// What writing the image to flash takes on a device, so that the browser sees the step.
constexpr auto kInstallTime = std::chrono::seconds(2);

void Answer(UpgraderReport report) { Send(Process::Web, Message::UpgraderState, static_cast<int>(report)); }

std::optional<std::string> ReadImage() {
    if (rl_sem_lock(LIBUPD_SEMAPHORE) != 0) return std::nullopt;
    auto version = sim::CheckFirmware(libupd_get_rom_start_addr(libupd_get_share_memory()), libupd_get_rom_capacity());
    rl_sem_unlock(LIBUPD_SEMAPHORE);
    return version;
}

}  // namespace

int main() {
    rl_log_reset_level(ReadNumber(setting::kLogLevel, RL_ERR));
    show_libupgrader_version();
    void* memory = libupd_get_share_memory();
    if (memory == nullptr || ipc_init(static_cast<int>(Process::Upgrader), nullptr, nullptr) != 0) {
        rl_log_crit("upgrader: no image area or no bus");
        return 1;
    }
    const std::string installed = ReadSetting(setting::kFirmwareVersion);
    if (const int state = libupd_get_state(memory); state != LIBUPD_IMAGE_READY) {
        // The web process gave up on the image. The old firmware stays, and the web process starts the stopped
        // applications again.
        rl_log_err("upgrader: no image to install (state %d), firmware %s stays", state, installed.c_str());
        return 0;
    }

    const auto version = ReadImage();
    if (!version) {
        rl_log_err("upgrader: the image is damaged, firmware %s stays", installed.c_str());
        Answer(UpgraderReport::BadImage);
        return 1;
    }
    rl_log_info("upgrader: installing firmware %s over %s", version->c_str(), installed.c_str());
    Answer(UpgraderReport::Accepted);
    std::this_thread::sleep_for(kInstallTime);
    if (devctrl_set_value_to_env(DEVCTRL_ENV_FIRMWARE, version->c_str()) != 0) {
        rl_log_err("upgrader: cannot record firmware %s", version->c_str());
        Answer(UpgraderReport::WriteFailed);
        return 1;
    }
    return rl_system_ex("reboot", 5, RL_ERR) == 0 ? 0 : 1;
}
