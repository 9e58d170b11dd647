/*
 * Tests two pages: the preferences, whose posts are stored and announced on the bus, and the SMS
 * page, which lists accounts and on which a post empties a log file. Both fixtures are the same
 * base under two names, which sorts the tests into two suites.
 */
#include "framework/messages/msg_action.h"
#include "tests/support/web_test.h"

namespace {

using PreferencesPage = WebTest;
using SmsPage = WebTest;

TEST_F(PreferencesPage, TheLogoTextIsAnnouncedWithAFlagOfItsOwn) {
    EXPECT_EQ(browser.Post("id=4&id=9", {{"cLCDLogoText", "Front & back"}, {"cKeyPressLevel", "3"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Device, 1312}), "Front & back");
    // The last number is 2 when the logo text is in the post and 0 when it is not.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 2"));
    EXPECT_EQ(browser.Post("id=4&id=9", {{"cKeyPressLevel", "4"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));

    const Reply page = browser.Get("id=4&id=9");
    EXPECT_EQ(page["LCDLogoText"], "Front`D`B`Dback");
    EXPECT_EQ(page["KeyPressLevel"], "4");
}

TEST_F(SmsPage, ListsTheRegisteredAccountsAndShowsTheStatusOnce) {
    WriteNumber(setting::kRegistrationState + 1, 2);
    WriteSetting({Section::Account1, 5}, "door&1");
    // This static outlives a single test, so it is set here; the first page then reports 0 and the
    // next one 1.
    CIPCMsgAction::s_iSMSCheck = 0;
    Reply page = browser.Get("id=4&id=8");
    EXPECT_EQ(page["SMSAccountName"], "door`B1&");
    EXPECT_EQ(page["SMSAccount"], "1&");
    EXPECT_EQ(page["SMSAccountCnt"], "1");
    EXPECT_EQ(page["SMSResult"], "0");
    EXPECT_EQ(browser.Get("id=4&id=8")["SMSResult"], "1");

    // State 2 put the account on the list; with 1 it drops off.
    WriteNumber(setting::kRegistrationState + 1, 1);
    EXPECT_EQ(browser.Get("id=4&id=8")["SMSAccountCnt"], "0");
}

TEST_F(SmsPage, APostOnlyEmptiesTheLogDataFile) {
    util::ReplaceFile("/mnt/tmpLOGDATA.txt", "old lines");
    // The posted field is one of the preferences page; here its value 9 is ignored and the stored
    // 8 stays.
    EXPECT_EQ(browser.Post("id=4&id=8", {{"cKeyPressLevel", "9"}}).Result(), "0");
    EXPECT_EQ(*util::ReadFile("/mnt/tmpLOGDATA.txt"), "");
    EXPECT_EQ(ReadSetting({Section::Device, 258}), "8");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

}  // namespace
