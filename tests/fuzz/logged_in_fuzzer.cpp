// Any request from a browser that has logged in, and then the page that shows what it did.
#include "tests/fuzz/fuzzed_device.h"

void Fuzz(std::string_view input) {
    if (!SendInput(LoggedInBrowser(), input).Has("UploadFileResult")) return;
    SendInput(LoggedInBrowser(), input.substr(0, input.find('\n')));
}
