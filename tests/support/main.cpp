#include "tests/support/boot.h"
#include "tests/support/device.h"

int main(int argc, char** argv) {
    RequireSandbox();
    testing::InitGoogleMock(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        BootDevice();
        WriteNumber(setting::kLogLevel, RL_DEBUG);
        rl_log_reset_level(RL_DEBUG);
    }
    return RUN_ALL_TESTS();
}
