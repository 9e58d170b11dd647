#include "platform/devctrl/board.h"
#include "platform/include/profile.h"
#include "tests/support/web_test.h"

namespace {

using AecLevelPage = WebTest;
constexpr const char* kPath = "id=130&id=11";
constexpr const char* kProfile = "/config/webrtc_profile.ini";

std::string Level() {
    char text[32] = {};
    read_profile_string("AEC", "set_safe_suppression_value", text, sizeof text, "(none)", kProfile);
    return text;
}

TEST_F(AecLevelPage, ShowsTheLevelInThousandthsAndUnmappedItemsEmpty) {
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["AECLevel"], "900");
    EXPECT_EQ(page["ImportLangJS"], "0");
    EXPECT_EQ(page["BuildingNo"], "");
    EXPECT_EQ(page["HardwareVersion"], "1.0");
}

TEST_F(AecLevelPage, WritesTheLevelOnlyWhenItChanges) {
    browser.Post(kPath, {{"cAECLevel", "900"}});
    EXPECT_EQ(Level(), "(none)");
    EXPECT_THAT(bus.Take(), IsEmpty());

    browser.Post(kPath, {{"cAECLevel", "850"}});
    EXPECT_EQ(Level(), "0.850000");
    EXPECT_THAT(bus.Take(), ElementsAre("1 0x1027 0 0"));
    EXPECT_EQ(browser.Get(kPath)["AECLevel"], "850");
}

TEST_F(AecLevelPage, EachNameTellsThePhoneAtOnce) {
    browser.Post(kPath, {{"cGreetMsg", "Hello"},
                         {"cTamper_Enable", "1"},
                         {"cWiegandType", "1"},
                         {"cLedBlinkTime", "3"},
                         {"cPhotoresistor", "40"},
                         {"cOutput12vPowerEnable", "1"},
                         {"cRemoteDebugServerPort", "9000"}});
    EXPECT_THAT(bus.Take(),
                ElementsAre("2 0xA0092 0 0", "2 0xA0092 0 0", "2 0xA0097 0 0", "2 0xA0092 0 0", "2 0xA0091 40 0",
                            "2 0xA00A0 1 0", "all 0x1 51 0", "all 0x1 26 1", "all 0x1 51 1"));
    EXPECT_EQ(SavedSetting({Section::Device, 1039}), "Hello");
    EXPECT_EQ(SavedSetting({Section::Door, 300}), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 272}), "9000");
}

TEST_F(AecLevelPage, FragmentsAskThePhoneAndReadTheLightSensor) {
    Board::Get()->lightSensor = 312;
    EXPECT_EQ(browser.Fragment(kPath, "divLDR")["LDR_Div"], "312");
    EXPECT_EQ(browser.Fragment(kPath, "divStopAlarm")["StopAlarm_Div"], "1");
    EXPECT_EQ(browser.Fragment(kPath, "divSyncDiscovery")["SyncDiscovery_Div"], "1");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0093 0 0", "2 0xA0094 0 0"));
}

}  // namespace
