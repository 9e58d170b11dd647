#include "tests/support/web_test.h"

namespace {

using DoorSettingPage = WebTest;
constexpr const char* kPath = "id=130&id=8";

TEST_F(DoorSettingPage, ShowsItsListWithoutPasswords) {
    for (const int key : {59, 93, 98}) WriteSetting({Section::Door, key}, "hidden pass");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["LockType"], "");
    EXPECT_EQ(page["FtpPort"], "21");
    EXPECT_FALSE(page.Has("WebRelayPwd") || page.Has("FtpPwd") || page.Has("SmptPwd"));
    EXPECT_THAT(page.text, Not(HasSubstr("hidden pass")));
}

TEST_F(DoorSettingPage, StoresPasswordsAsPostedAndSkipsUnmappedNames) {
    browser.Post(kPath, {{"cLockType", "1"}});
    EXPECT_THAT(bus.Take(), IsEmpty());

    browser.Post(kPath, {{"cSmptPwd", Base64("mail")}, {"cEmailSendName", "Front door"}});
    EXPECT_EQ(SavedSetting({Section::Door, 98}), Base64("mail"));
    EXPECT_EQ(SavedSetting({Section::Door, 103}), "Front door");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0"));
    EXPECT_THAT(Log(), Not(HasSubstr(Base64("mail"))));
}

}  // namespace
