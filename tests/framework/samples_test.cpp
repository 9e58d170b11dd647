// Every kind of upload, from its sample: a stranger's changes nothing, and the logged-in browser's is taken.
#include "tests/support/samples.h"

#include <map>

#include "tests/support/device.h"
#include "tests/support/web_test.h"

namespace {

using Samples = WebTest;

// What a page answers when it has taken the file, where that is not 1.
const std::map<std::string, std::string> kTakenOtherwise = {
    {"web-certificate.pem", "100"},  // takes effect after a reboot
    {"web-logo.png", "100"},
};

// The files of the device's own folders and what they hold.
std::string Stored() { return Shell("find /config /mnt -type f -exec md5sum {} + | sort"); }

TEST_F(Samples, EachKindOfUploadIsTakenFromItsSampleButNotFromAStranger) {
    const std::vector<Sample> samples = AllSamples();
    ASSERT_GE(samples.size(), 30U);
    Browser stranger;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.file);
        const std::string before = Stored();
        EXPECT_TRUE(sample.UploadWith(stranger).IsLoginPage());
        EXPECT_EQ(Stored(), before);
        EXPECT_THAT(bus.Take(), IsEmpty());

        const auto other = kTakenOtherwise.find(sample.file);
        EXPECT_EQ(sample.UploadWith(browser).Result(), other == kTakenOtherwise.end() ? "1" : other->second);
        EXPECT_FALSE(browser.Get(sample.path).IsLoginPage());
        bus.Take();
    }
}

}  // namespace
