#include "platform/include/libupd.h"

#include <atomic>

#include "platform/include/rl.h"

namespace {

constexpr int kMemoryKey = 0xA131;

struct Memory {
    std::atomic<bool> hasState;
    std::atomic<int> state;
    char image[64 << 20];
};

}  // namespace

void* libupd_get_share_memory() {
    static std::atomic<void*> memory = nullptr;
    if (memory == nullptr) memory = rl_shm_get(kMemoryKey, sizeof(Memory), 1, 0);
    return memory;
}

char* libupd_get_rom_start_addr(void* memory) {
    return memory != nullptr ? static_cast<Memory*>(memory)->image : nullptr;
}

size_t libupd_get_rom_capacity() { return sizeof(Memory::image); }

int libupd_set_state(void* memory, int state) {
    auto* shared = static_cast<Memory*>(memory);
    if (shared == nullptr) return -1;
    shared->state = state;
    shared->hasState = true;
    return 0;
}

int libupd_get_state(void* memory) {
    const auto* shared = static_cast<Memory*>(memory);
    return shared != nullptr && shared->hasState ? shared->state.load() : LIBUPD_NO_IMAGE;
}

void show_libupgrader_version() { rl_log_info("Init libupgrader, image area of %zu bytes", libupd_get_rom_capacity()); }
