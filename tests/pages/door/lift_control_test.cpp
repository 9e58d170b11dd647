#include "tests/support/web_test.h"

namespace {

using LiftControlPage = WebTest;
constexpr const char* kPath = "id=130&id=5";

TEST_F(LiftControlPage, SavesBroadcastsAndShowsAgain) {
    const std::string url = "http://lift/?a=1&b='50%'+`#$/&amp;";
    EXPECT_EQ(browser.Post(kPath, {{"cLiftFloorUrl", url}, {"cRS485List", "1"}, {"cNoSuchItem", "1"}}).Result(), "0");

    EXPECT_EQ(SavedSetting({Section::Door, 263}), url);
    EXPECT_EQ(SavedSetting({Section::Door, 21}), "1");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0"));
    EXPECT_EQ(browser.Get(kPath)["LiftFloorUrl"], url);
}

TEST_F(LiftControlPage, PasswordIsDecodedAndNeitherShownNorLogged) {
    browser.Post(kPath, {{"cLiftPassword", Base64("up & away")}});
    EXPECT_EQ(SavedSetting({Section::Door, 261}), "up & away");
    EXPECT_FALSE(browser.Get(kPath).Has("LiftPassword"));

    browser.Post(kPath, {{"xLiftPassword", "as-posted"}});
    EXPECT_EQ(SavedSetting({Section::Door, 261}), "as-posted");

    for (const std::string& secret : {std::string("up & away"), Base64("up & away"), std::string("as-posted")}) {
        EXPECT_THAT(Log(), Not(HasSubstr(secret)));
    }
}

}  // namespace
