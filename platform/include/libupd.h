// The upgrader library: the memory through which a firmware image reaches the upgrader program.
#pragma once

#include <cstddef>

extern "C" {

enum { LIBUPD_SEMAPHORE = 0xA130 };  // of the runtime library; held while the image is written or read
enum { LIBUPD_IMAGE_BAD = -1, LIBUPD_IMAGE_READY = 0, LIBUPD_NO_IMAGE = 1 };

// Null on failure.
void* libupd_get_share_memory();
char* libupd_get_rom_start_addr(void* memory);
size_t libupd_get_rom_capacity();

// 0, or -1 without memory.
int libupd_set_state(void* memory, int state);
int libupd_get_state(void* memory);

void show_libupgrader_version();
}
