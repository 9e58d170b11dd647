#include "platform/devctrl/board.h"
#include "tests/support/web_test.h"

namespace {

using InputPage = WebTest;
constexpr const char* kPath = "id=130&id=3";

TEST_F(InputPage, ShowsStatesAndNeverTheTimers) {
    Board::Get()->inputs[0] = 1;
    Board::Get()->inputs[1] = 2;
    WriteSetting({Section::Door, 189}, "30");
    WriteSetting({Section::Door, 221}, "1");

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["DoorAStatus"], "1");
    EXPECT_EQ(page["DoorBStatus"], "0");
    EXPECT_EQ(page["InputDType"], "1");
    EXPECT_EQ(page["InputDTimer"], "");
    EXPECT_EQ(page["InputECallNum"], "");
    EXPECT_FALSE(page.Has("InputTimer") || page.Has("InputBTimer") || page.Has("InputCTimer"));
    // One input that reads neither 0 nor 1 leaves only its own letter out.
    EXPECT_EQ(browser.Fragment(kPath, "divDoorStatus")["DoorStatus_Div"], "doorA");
}

TEST_F(InputPage, SavesTheInputsBeforeTheirRequests) {
    browser.Post(kPath, {{"cInputCActionHttp", "http://c/?x=1"},
                         {"cInputCEnable", "1"},
                         {"cInputBTimer", "9"},
                         {"cInputBDelay", "5"},
                         {"cInputDSipEnable", "1"}});
    EXPECT_EQ(SavedSetting({Section::Features, 807}), "http://c/?x=1");
    EXPECT_EQ(SavedSetting({Section::Door, 206}), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 201}), "9");
    EXPECT_EQ(SavedSetting({Section::Door, 196}), "0") << "InputBDelay is no item: it is InputDelayB";
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0", "all 0x1 24 0"));

    browser.Post(kPath, {{"cInputActionHttp", "http://a/"}});
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 24 0"));
    browser.Post(kPath, {{"cInputDRelay", "1"}});
    EXPECT_THAT(bus.Take(), IsEmpty());
}

}  // namespace
