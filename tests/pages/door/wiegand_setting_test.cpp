#include "tests/support/web_test.h"

namespace {

using WiegandPage = WebTest;
constexpr const char* kPath = "id=130&id=4";

TEST_F(WiegandPage, TellsThePhoneAfterEachStoreAndBroadcastsWithFlagOne) {
    browser.Post(kPath, {{"cWiegandType", "1"}, {"cWiegandMode", "1"}, {"cWiegandDisplayMode", "2"}});
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0092 0 0", "2 0xA0097 0 0", "2 0xA0097 0 0", "all 0x1 51 1"));
    EXPECT_EQ(SavedSetting({Section::Door, 300}), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 301}), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 268}), "2");

    browser.Post(kPath, {{"cWiegandSendCrc", "1"}});
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 1"));
    // Only the exact names tell the phone.
    browser.Post(kPath, {{"xWiegandType", "2"}});
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 1"));
    EXPECT_EQ(SavedSetting({Section::Door, 300}), "2");
}

TEST_F(WiegandPage, ShowsItsItemsAndNoResult) {
    WriteSetting({Section::Door, 305}, "1");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["WiegandSendCrc"], "1");
    EXPECT_EQ(page["ImportLangJS"], "0");
    EXPECT_THAT(browser.Fragment(kPath, "divAnything").values, IsEmpty());
}

}  // namespace
