#include "platform/include/devctrl.h"

#include <span>

#include "platform/devctrl/board.h"
#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"

namespace {

constexpr int kHardwareVersion = 2;  // two relays are reported

template <size_t Count>
std::atomic<int>* Wire(std::atomic<int> (Board::*wires)[Count], int index) {
    Board* board = Board::Get();
    return board != nullptr && index >= 0 && static_cast<size_t>(index) < Count ? &(board->*wires)[index] : nullptr;
}

int Level(const std::atomic<int>* wire) { return wire != nullptr ? wire->load() : -1; }

std::string EnvironmentPath(const char* name) {
    return util::IsPlainFileName(name) ? NvramPath("env/" + std::string(name)) : "";
}

}  // namespace

Board* Board::Get() {
    static auto* const board = static_cast<Board*>(util::MapSharedFile(RunPath("board"), sizeof(Board), true));
    return board;
}

int devctrl_get_relay(int index) { return Level(Wire(&Board::relays, index)); }
int devctrl_get_1st_relay() { return devctrl_get_relay(0); }
int devctrl_get_2nd_relay() { return devctrl_get_relay(1); }
int devctrl_get_relay_in(int index) { return Level(Wire(&Board::inputs, index)); }
int devctrl_get_hw_ver() { return kHardwareVersion; }

int devctrl_set_relay(int index, int state) {
    std::atomic<int>* relay = Wire(&Board::relays, index);
    if (relay == nullptr) return -1;
    *relay = state != 0 ? 1 : 0;
    return 0;
}

int devctrl_get_irsensor_ldr_adc() {
    const Board* board = Board::Get();
    return Level(board != nullptr ? &board->lightSensor : nullptr);
}

int devctrl_get_value_from_env(const char* name, char* buffer, int size) {
    if (size <= 0) return -1;
    const auto value = util::ReadFile(EnvironmentPath(name));
    util::CopyText({buffer, static_cast<size_t>(size)}, value.value_or(""));
    return value ? 0 : -1;
}

int devctrl_set_value_to_env(const char* name, const char* value) {
    return util::ReplaceFile(EnvironmentPath(name), value, util::kPrivateFile) ? 0 : -1;
}

int devctrl_set_model(const char* model) {
    return devctrl_set_value_to_env(DEVCTRL_ENV_MODEL, model) == 0 ? WriteSetting(setting::kProductName, model) : -1;
}

int devctrl_reboot_safe() { return rl_system_ex("(sleep 1; reboot) &", 5, RL_CRIT) == 0 ? 0 : -1; }
