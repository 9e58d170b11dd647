// What a visitor or a caller does.
#include "platform/devctrl/board.h"
#include "platform/include/util/text.h"
#include "simulator/common/commands.h"

namespace {

// Takes the words by value, since it puts the command's name in front of them before it asks the
// phone process.
int ToPhone(const char* command, sim::Words words) {
    words.insert(words.begin(), command);
    return sim::Ask("phone", words);
}

const sim::Command kCard("card", [](const sim::Words& words) { return ToPhone("card", words); });
const sim::Command kCode("code", [](const sim::Words& words) { return ToPhone("code", words); });
const sim::Command kCall("call", [](const sim::Words& words) { return ToPhone("call", words); });
const sim::Command kHangUp("hangup", [](const sim::Words& words) { return ToPhone("hangup", words); });

// Sets an input directly on the board, without asking the phone process.
const sim::Command kInput("input", [](const sim::Words& words) {
    Board* board = Board::Get();
    if (board == nullptr) return 1;
    const int input = words.size() == 2 ? util::ParseInt(words[0]).value_or(-1) : -1;
    // With a wrong number of words the input is -1, and the test stops before it reads words[1],
    // which may not exist.
    if (input < 0 || input >= std::ssize(board->inputs) || (words[1] != "0" && words[1] != "1"))
        return sim::kWrongUsage;
    board->inputs[input] = words[1] == "1" ? 1 : 0;
    return 0;
});

}  // namespace
