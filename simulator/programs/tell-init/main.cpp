// What stands behind the device's "reboot" and "killall".
#include "simulator/common/commands.h"

int main(int argc, char** argv) { return sim::Ask("init", {argv + 1, argv + argc}); }
