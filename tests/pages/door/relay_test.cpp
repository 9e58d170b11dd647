#include "platform/devctrl/board.h"
#include "platform/include/cfg_access.h"
#include "tests/support/web_test.h"

namespace {

using RelayPage = WebTest;
constexpr const char* kPath = "id=130&id=1";

void Wire(int relayA, int relayB, int doorA, int doorB) {
    Board& board = *Board::Get();
    board.relays[0] = relayA;
    board.relays[1] = relayB;
    board.inputs[0] = doorA;
    board.inputs[1] = doorB;
}

TEST_F(RelayPage, ShowsStatesAndSchedulesButNoPassword) {
    Wire(1, 2, 0, 1);
    util::WriteFile("/tmp/schedules.xml",
                    R"(<Schedules><Schedule ID="1" Name="Office &amp; shop"/><Schedule ID="5" Name="Night"/>)"
                    R"(<Schedule ID="7" Name="Weekend"/></Schedules>)");
    ASSERT_EQ(cfg_import_schedule_xml("/tmp/schedules.xml"), 0);
    WriteSetting({Section::Features, 805}, "http://a/?b=1");
    WriteSetting({Section::Door, 178}, "web secret");
    WriteSetting({Section::Door, 59}, "relay secret");

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["RelayAStatus"] + page["RelayBStatus"] + page["DoorAStatus"] + page["DoorBStatus"], "1001");
    EXPECT_EQ(page["ScheduleIDList"], "1&5&7&");
    EXPECT_EQ(page["ScheduleNameList"], "Office `B shop&Night&Weekend&");
    EXPECT_EQ(page["InputActionHttp"], "http://a/?b=1");
    EXPECT_EQ(page["ImportRFRes"], "0");
    EXPECT_FALSE(page.Has("RelayOnWebPwd") || page.Has("WebRelayPwd"));
    EXPECT_THAT(page.text, Not(HasSubstr("secret")));
}

TEST_F(RelayPage, StatusFragmentsCountOnlyAReadingOfOne) {
    const std::vector<std::tuple<int, int, std::string>> cases = {
        {1, 1, "AB"}, {1, 0, "A"}, {0, 1, "B"}, {0, 0, ""}, {1, 2, ""}, {-1, 1, ""},
    };
    for (const auto& [a, b, shown] : cases) {
        Wire(a, b, a, b);
        EXPECT_EQ(browser.Fragment(kPath, "divRelayStatus")["RelayStatus_Div"], "relay" + shown) << a << b;
        EXPECT_EQ(browser.Fragment(kPath, "divDoorStatus")["DoorStatus_Div"], "door" + shown) << a << b;
    }
    EXPECT_THAT(browser.Fragment(kPath, "divOther").values, IsEmpty());
}

TEST_F(RelayPage, RelayTypeSwitchesTheRelayAndEverySectionIsSaved) {
    Wire(0, 0, 0, 0);
    Board::Get()->relays[2] = 1;
    browser.Post(kPath, {{"cRelayBType", "1"},
                         {"cRelayCType", "0"},
                         {"cRelayAType", "2"},
                         {"cInputActionHttp", "http://x/?a=1&b=2"},
                         {"cRelayADelay", "7"}});

    const Board& board = *Board::Get();
    EXPECT_EQ(board.relays[0] * 100 + board.relays[1] * 10 + board.relays[2], 10);
    EXPECT_EQ(SavedSetting({Section::Door, 155}), "2");
    EXPECT_EQ(SavedSetting({Section::Door, 156}), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 158}), "7");
    EXPECT_EQ(SavedSetting({Section::Features, 805}), "http://x/?a=1&b=2");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0", "all 0x1 24 0"));
}

TEST_F(RelayPage, OnlyTheWebRequestPasswordIsDecoded) {
    browser.Post(kPath, {{"cRelayOnWebPwd", Base64("open sesame")}, {"cWebRelayPwd", "relay pass"}});
    EXPECT_EQ(SavedSetting({Section::Door, 178}), "open sesame");
    EXPECT_EQ(SavedSetting({Section::Door, 59}), "relay pass");
    for (const std::string& secret : {std::string("open sesame"), Base64("open sesame"), std::string("relay pass")}) {
        EXPECT_THAT(Log(), Not(HasSubstr(secret)));
    }
}

TEST_F(RelayPage, KeyFileReplacesTheKeysOnlyWhenItIsOne) {
    const std::string cards = R"(<?xml version="1.0"?><ICKeys><Key Code="12345"/></ICKeys>)";
    EXPECT_EQ(browser.Upload(kPath, "RFkey", "cards.XML", cards).Result(), "1");
    EXPECT_EQ(util::ReadFile(kCardKeyFile), cards);
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0050 0 0"));
    EXPECT_EQ(browser.Get(kPath)["ImportRFRes"], "1");
    EXPECT_EQ(browser.Get(kPath)["ImportRFRes"], "0") << "shown only by the view that follows the upload";

    const std::string pins = R"(<PrivateKeys><Key Code="1"/></PrivateKeys>)";
    EXPECT_EQ(browser.Upload(kPath, "PrivateKey", "pins.xml", pins).Result(), "1");
    EXPECT_EQ(util::ReadFile(kPrivateKeyFile), pins);
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0060 0 0"));

    // Files that the store would not read as its lists: a Sunday is day 0, and 7 is no day.
    const std::vector<std::tuple<std::string, std::string, std::string>> refused = {
        {"RFkey", "cards.txt", cards},
        {"RFkey", "cards", cards},
        {"rfkey", "cards.xml", cards},
        {"RFkey", "cards.xml", "<ICKeys><Key"},
        {"RFkey", "cards.xml", pins},
        {"RFkey", "cards.xml", R"(<ICKeys><Key Code="12345" Days="17"/></ICKeys>)"},
        {"RFkey", "cards.xml", R"(<ICKeys><Key Name="no code"/></ICKeys>)"},
        {"PrivateKey", "pins.xml", R"(<PrivateKeys><Key Code="1" Days="7"/></PrivateKeys>)"},
        {"PrivateKey", "pins.xml", R"(<PrivateKeys><Key Code="1" Start="25:00"/></PrivateKeys>)"},
    };
    for (const auto& [kind, name, data] : refused) {
        EXPECT_EQ(browser.Upload(kPath, kind, name, data).Result(), "-2") << kind << " " << name << " " << data;
        EXPECT_EQ(browser.Get(kPath)["ImportRFRes"], "-2") << data;
        EXPECT_EQ(util::ReadFile(kCardKeyFile), cards) << data;
        EXPECT_EQ(util::ReadFile(kPrivateKeyFile), pins) << data;
    }
    EXPECT_THAT(bus.Take(), IsEmpty());
    DOOR_KEY_T* keys = cfg_get_ic_doorkey_list();
    ASSERT_NE(keys, nullptr) << "the store still reads the card keys";
    EXPECT_STREQ(keys->code, "12345");
    cfg_destory_doorkey_list(keys);
}

TEST_F(RelayPage, KeyFilesAreExportedPacked) {
    EXPECT_EQ(browser.Fragment(kPath, "divExportRFKey")["ExportRFKey_Div"], "/download/RFkey.tgz");
    EXPECT_EQ(browser.Fragment(kPath, "divExportPKey")["ExportPKey_Div"], "/download/PrivateKey.tgz");
    EXPECT_TRUE(util::Exists("/tmp/download/RFkey.tgz"));
}

}  // namespace
