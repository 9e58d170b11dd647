#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/include/settings.h"
#include "platform/include/util/files.h"

// Ends the program unless it runs in the sandbox, where the library can do no harm.
inline void RequireSandbox() {
    if (util::Exists("/.sandbox")) return;
    std::fputs("This program reboots, kills and deletes: it only runs in the sandbox. See tests/in-sandbox.\n", stderr);
    std::exit(1);
}

inline void BootDevice() {
    RequireSandbox();
    if (std::system("sh /app/scripts/boot.sh") != 0) std::exit(1);
}
