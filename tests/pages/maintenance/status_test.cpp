/*
 * Reads the status page after writing settings and a camera file. Values of the two accounts are
 * joined by "&", so an "&" inside a value is shown as "`B".
 */
#include "tests/support/web_test.h"

namespace {

using StatusPage = WebTest;

TEST_F(StatusPage, ShowsBothAccountsAndTakesNoPost) {
    WriteSetting({Section::Account0, 4}, "front & back");
    WriteSetting({Section::Account1, 16}, "a&b c");
    WriteSetting(setting::kRegistrationState + 1, "2");
    EXPECT_EQ(browser.Post("id=1", {{"cHostName", "other"}}).Result(), "0");

    const Reply page = browser.Get("id=1");
    // Names also get "`D" for a space, while the server below keeps its space. The second name is
    // empty, hence the final "&".
    EXPECT_EQ(page["AccountName"], "front`D`B`Dback&");
    EXPECT_EQ(page["AccountServer"], "&a`Bb c");
    EXPECT_EQ(page["AccountStatus"], "0&2");
    EXPECT_EQ(page["HostName"], "doorweb");
}

TEST_F(StatusPage, CameraNameLosesOnlyALineEnd) {
    for (const auto& [file, shown] :
         std::map<std::string, std::string>{{"Cam 1\n", "Cam 1"}, {"Cam 1", "Cam 1"}, {"", ""}}) {
        util::WriteFile("/tmp/camera", file, 0400);
        EXPECT_EQ(browser.Get("id=1")["CameraName"], shown);
        util::Remove("/tmp/camera");
    }
    // A missing file shows NULL, unlike an empty one, which shows nothing.
    EXPECT_EQ(browser.Get("id=1")["CameraName"], "NULL");
}

}  // namespace
