// Any file for any upload (see samples.h for the input), and then the page that shows what it held.
#include "tests/fuzz/fuzzed_device.h"
#include "tests/support/samples.h"

void Fuzz(std::string_view input) {
    const Sample sample = Sample::Parse(input);
    sample.UploadWith(LoggedInBrowser());
    LoggedInBrowser().Get(sample.path);
}
