#include "tests/support/web_test.h"

namespace {

using ApiFcgiPage = WebTest;
constexpr const char* kPath = "id=130&id=12";

TEST_F(ApiFcgiPage, PasswordIsDecodedOnceAndNeverShownOrLogged) {
    browser.Post(kPath, {{"cPassword", Base64("api & pass")}, {"cUserName", "api"}});
    EXPECT_EQ(SavedSetting({Section::Door, 328}), "api & pass");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["UserName"], "api");
    EXPECT_FALSE(page.Has("Password"));
    EXPECT_THAT(Log() + page.text, Not(HasSubstr("api & pass")));
    EXPECT_THAT(Log(), Not(HasSubstr(Base64("api & pass"))));
}

// The rules of a setting hold for what is stored, which is the decoded text.
TEST_F(ApiFcgiPage, ThePasswordIsCheckedAsItIsStored) {
    WriteSetting({Section::Door, 328}, "old");
    for (const std::string& refused :
         {std::string("a\nb\tc"), std::string("a\r\nb"), std::string("a\0b", 3), std::string(512, 'p')}) {
        EXPECT_EQ(browser.Post(kPath, {{"cPassword", Base64(refused)}}).Result(), "-1") << refused;
    }
    EXPECT_EQ(ReadSetting({Section::Door, 328}), "old");
    const std::string longest(511, 'p');  // longer than that in Base64
    EXPECT_EQ(browser.Post(kPath, {{"cPassword", Base64(longest)}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Door, 328}), longest);
}

TEST_F(ApiFcgiPage, EachPassSavesAndBroadcasts) {
    EXPECT_EQ(browser.Post(kPath, {{"cIP_03", "192.0.2.7"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Door, 332}), "192.0.2.7");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0", "all 0x1 51 0"));

    EXPECT_EQ(browser.Post(kPath, {{"cNothing", "1"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

}  // namespace
