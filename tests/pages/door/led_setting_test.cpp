#include "tests/support/web_test.h"

namespace {

using LedSettingPage = WebTest;
constexpr const char* kPath = "id=130&id=7";

TEST_F(LedSettingPage, EveryPairTellsThePhoneAndEverySectionIsSaved) {
    browser.Post(kPath, {{"cLedTalkingColorOff", "3"}, {"cNoSuchLed", "1"}, {"cWakeMode", "1"}});
    EXPECT_THAT(bus.Take(),
                ElementsAre("2 0xA009A 0 0", "2 0xA009A 0 0", "2 0xA009A 0 0", "all 0x1 26 0", "all 0x1 51 0"));
    EXPECT_EQ(SavedSetting({Section::Device, 2336}), "3");
    EXPECT_EQ(SavedSetting({Section::Device, 2330}), "");
    EXPECT_EQ(SavedSetting({Section::Door, 145}), "1");
    EXPECT_EQ(browser.Get(kPath)["LedTalkingColorOff"], "3");

    browser.Post(kPath, {{"cUnknown", "1"}});
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA009A 0 0"));
}

}  // namespace
