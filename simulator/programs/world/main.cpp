// What ./ctl runs in the device's sandbox: the world outside, and a look at what goes on inside.
#include <cstdio>

#include "simulator/common/commands.h"

int main(int argc, char** argv) {
    const int code = sim::RunCommand({argv + 1, argv + argc});
    if (code == sim::kWrongUsage) std::fputs("ctl: wrong command or arguments; see ./ctl --help\n", stderr);
    return std::fflush(stdout) == 0 ? code : 1;
}
