/*
 * Checks a page that edits either the whole device or one account, with 65535 standing for the
 * device. The choice is a stored setting: kPerAccount holds 1 for an account and 0 for the device,
 * and items such as the forwarding target and DND then belong to the account's section or to a
 * device-wide one. A bad choice refuses the whole post.
 */
#include "tests/support/web_test.h"

namespace {

using CallFeaturePage = WebTest;
constexpr const char* kPath = "id=4&id=2";
constexpr Address kPerAccount{Section::Forwarding, 52};
constexpr Address kPin{Section::Device, 1282};

TEST_F(CallFeaturePage, ShowsTheWholeDeviceUntilAnAccountIsChosen) {
    WriteSetting({Section::Forwarding, 2}, "device target");
    WriteSetting({Section::Account0, 353}, "account target");
    WriteSetting({Section::Device, 1556}, "00");
    WriteSetting(kPin, "1234");

    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["CurAccount"], "65535");
    EXPECT_EQ(page["AccountNum"], "2");
    EXPECT_EQ(page["AlwaysTarget"], "device target");
    EXPECT_EQ(page["KeypadUnLockPIN"], "********");
    EXPECT_EQ(page["VsipMissedCallTone"], "00");
    EXPECT_EQ(page["LongDistanceMobilePrefix"], "00");
    EXPECT_EQ(page["HideDTMF"], "");
    EXPECT_EQ(page["ReturnCode_OptionValueList"], "404&480&486&603&");

    EXPECT_EQ(browser.Post(kPath, {{"cCurAccount", "0"}}).Result(), "0");
    page = browser.Get(kPath);
    EXPECT_EQ(page["CurAccount"], "0");
    EXPECT_EQ(page["AlwaysTarget"], "account target");
    EXPECT_EQ(SavedSetting(kPerAccount), "1");
}

TEST_F(CallFeaturePage, TheChosenAccountTakesTheItemsWhereverItStands) {
    for (const bool choiceFirst : {true, false}) {
        // The two rounds post different values, 1 and 2, so the second cannot pass on what the
        // first one left.
        std::vector<Pair> pairs = {{"cCurAccount", "1"}, {"cForwardAlways", choiceFirst ? "1" : "2"}};
        if (!choiceFirst) std::swap(pairs[0], pairs[1]);
        EXPECT_EQ(browser.Post(kPath, pairs).Result(), "0");
        EXPECT_EQ(SavedSetting(kPerAccount), "1");
        EXPECT_EQ(SavedSetting({Section::Account1, 352}), choiceFirst ? "1" : "2");
    }
    // Here the choice comes last and names the whole device, so cDNDEnabled lands in Features and
    // the item of account 1 stays empty.
    EXPECT_EQ(browser.Post(kPath, {{"cDNDEnabled", "1"}, {"cCurAccount", "65535"}}).Result(), "0");
    EXPECT_EQ(SavedSetting(kPerAccount), "0");
    EXPECT_EQ(SavedSetting({Section::Features, 48}), "1");
    EXPECT_EQ(SavedSetting({Section::Account1, 336}), "");
}

TEST_F(CallFeaturePage, EachTouchedSectionIsAnnouncedAtOnceAndAfterTheSave) {
    browser.Post(kPath, {{"cCurAccount", "0"}, {"cDNDEnabled", "1"}, {"cCallWaitingEnable", "0"}, {"cHideDTMF", "1"}});
    // Section 18 holds the choice, 0 is account 0 and 24 is Features. The last two are announced
    // as their items are met, and again after the save; cHideDTMF adds no message.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 18 0", "all 0x1 0 0", "all 0x1 24 0", "all 0x1 0 0", "all 0x1 24 0"));
    EXPECT_EQ(SavedSetting({Section::Account0, 336}), "1");
    EXPECT_EQ(SavedSetting({Section::Features, 0}), "0");
}

TEST_F(CallFeaturePage, AChoiceOfNoAccountRefusesThePost) {
    // 65536 is just past the value for the whole device, and cut to 16 bits it would read as
    // account 0.
    for (const char* account : {"2", "-1", "65536", "", "all"}) {
        EXPECT_EQ(browser.Post(kPath, {{"cDNDEnabled", "1"}, {"cCurAccount", account}}).Result(), "-1") << account;
    }
    EXPECT_EQ(ReadSetting({Section::Features, 48}), "");
    EXPECT_EQ(ReadSetting(kPerAccount), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(CallFeaturePage, TheShownPinIsNoNewPin) {
    browser.Post(kPath, {{"cKeypadUnLockPIN", "4711"}});
    EXPECT_EQ(SavedSetting(kPin), "4711");
    // The mask leaves the PIN alone without refusing the post: the lock type beside it is stored.
    browser.Post(kPath, {{"cKeypadUnLockPIN", "********"}, {"cKeypadLockType", "1"}});
    EXPECT_EQ(SavedSetting(kPin), "4711");
    EXPECT_EQ(SavedSetting({Section::Device, 1281}), "1");
    EXPECT_EQ(browser.Get(kPath)["KeypadUnLockPIN"], "********");
    EXPECT_THAT(Log(), Not(HasSubstr("4711")));
}

}  // namespace
