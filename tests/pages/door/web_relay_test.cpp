#include "tests/support/web_test.h"

namespace {

using WebRelayPage = WebTest;
constexpr const char* kPath = "id=130&id=2";

TEST_F(WebRelayPage, ShowsTenCellsAColumnEachEndedByAmpersandDollar) {
    const Reply empty = browser.Get(kPath);
    EXPECT_EQ(empty["WebRelayActionMaxNum"], "10");
    std::string tenEmpty;
    for (int row = 0; row < 10; ++row) tenEmpty += "&$";
    EXPECT_EQ(empty["WebRelayAction"], tenEmpty);

    WriteSetting({Section::Door, 63}, "state.cgi?relay=1&on=1");
    WriteSetting({Section::Door, 89}, "203");
    WriteSetting({Section::Door, 59}, "unit pass");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["WebRelayAction"], "&$state.cgi?relay=1`Bon=1&$&$&$&$&$&$&$&$&$");
    EXPECT_EQ(page["WebRelayExtension"], "&$&$&$&$&$&$&$&$&$203&$");
    EXPECT_FALSE(page.Has("WebRelayPwd"));
}

TEST_F(WebRelayPage, RowsArePostedByNumber) {
    const std::vector<std::tuple<std::string, int>> stored = {
        {"cWebRelayKey3", 70}, {"cWebRelayExtension9", 89}, {"cWebRelayAction", 60},
        {"xWebRelayIP", 57},   {"cWebRelayAction0", 60},
    };
    for (const auto& [name, key] : stored) {
        const std::string value = key == 57 ? "relay.example" : name + "=&";  // the address is a host name
        browser.Post(kPath, {{name, value}});
        EXPECT_EQ(SavedSetting({Section::Door, key}), value) << name;
        EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0")) << name;
    }
    for (const std::string name : {"cWebRelayAction12", "cWebRelayKey-1", "xWebRelayAction2", "cWebRelayNothing1"}) {
        browser.Post(kPath, {{name, "1"}});
        EXPECT_THAT(bus.Take(), IsEmpty()) << name;
    }
    EXPECT_EQ(SavedSetting({Section::Door, 66}), "");
}

TEST_F(WebRelayPage, PasswordIsDecodedAndNotLogged) {
    browser.Post(kPath, {{"cWebRelayPwd", Base64("unit & pass")}});
    EXPECT_EQ(SavedSetting({Section::Door, 59}), "unit & pass");
    EXPECT_THAT(Log(), Not(HasSubstr("unit & pass")));
    EXPECT_THAT(Log(), Not(HasSubstr(Base64("unit & pass"))));
}

}  // namespace
