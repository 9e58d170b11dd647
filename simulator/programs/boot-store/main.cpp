// Brings the configuration store up, early in each boot.
#include <cstdio>

#include "platform/devctrl/board.h"
#include "platform/store/saved_settings.h"

int main() {
    constexpr int kDaylight = 620;
    Board* board = Board::Get();
    if (board == nullptr || !store::Boot()) {
        std::fputs("the configuration store does not come up; see tmp/Messages in the state folder\n", stderr);
        return 1;
    }
    board->lightSensor = kDaylight;
    return 0;
}
