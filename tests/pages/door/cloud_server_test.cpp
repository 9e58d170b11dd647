#include "tests/support/web_test.h"

namespace {

using CloudServerPage = WebTest;
constexpr const char* kPath = "id=130&id=13";

TEST_F(CloudServerPage, SavesWithoutABroadcastEvenWhenNothingMaps) {
    browser.Post(kPath, {{"cServerConnect", "1"}, {"cCloudServerIP", "cloud.example"}, {"cCloudServerPort", "9"}});
    EXPECT_EQ(SavedSetting({Section::Door, 306}), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 307}), "cloud.example");
    EXPECT_EQ(SavedSetting({Section::Door, 308}), "9");
    EXPECT_THAT(bus.Take(), IsEmpty());

    // Set as another process would, then saved by a post that stores nothing.
    WriteSetting({Section::Door, 307}, "other.example");
    EXPECT_EQ(browser.Post(kPath, {{"cNothing", "1"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Door, 307}), "other.example");
    EXPECT_EQ(browser.Get(kPath)["CloudServerIP"], "other.example");
}

}  // namespace
