/*
 * Checks the page of action URLs: what it shows, what a post stores and how that is announced. The
 * names map to items of one section, and some share an item, so the later one in a post wins. The
 * switch cActive is announced with its key in the message, the URLs without one.
 */
#include "tests/support/web_test.h"

namespace {

using ActionUrlPage = WebTest;
constexpr const char* kPath = "id=4&id=10";

TEST_F(ActionUrlPage, ShowsEveryUrlAndTwoNamesShareTheirKeys) {
    WriteSetting({Section::Features, 775}, "http://a/ringing");
    WriteSetting({Section::Features, 776}, "http://a/connected");
    WriteSetting({Section::Features, 840}, "http://a/c-closed");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["OutgoingCall"], "http://a/ringing");
    EXPECT_EQ(page["CallRinging"], "http://a/ringing");
    EXPECT_EQ(page["CallConnected"], "http://a/connected");
    EXPECT_EQ(page["InputCClosed"], "http://a/c-closed");
    EXPECT_EQ(page["Active"], "0");
    EXPECT_EQ(page["HeartBeat"], "");
}

TEST_F(ActionUrlPage, TheSwitchIsAnnouncedWithItsKey) {
    EXPECT_EQ(browser.Post(kPath, {{"cActive", "1"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Features, 821}), "1");
    // 821 is 0x0335, and the message ends in the first two bytes of the int as it lies in memory:
    // 0x35, then 0x03 on a little-endian machine.
    const int key = 821;
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 24 0 " + std::string(reinterpret_cast<const char*>(&key), 2)));

    EXPECT_EQ(browser.Post(kPath, {{"cOutgoingCall", "http://a/1"}, {"cCallRinging", "http://a/2"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Features, 775}), "http://a/2");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 24 0"));

    browser.Post(kPath, {{"cHangUp", "http://a/3"}, {"cActive", "0"}, {"cNoSuchEvent", "x"}});
    // The message without a key comes first, and the unknown name adds none.
    EXPECT_THAT(bus.Take(),
                ElementsAre("all 0x1 24 0", "all 0x1 24 0 " + std::string(reinterpret_cast<const char*>(&key), 2)));
    EXPECT_EQ(browser.Post(kPath, {{"cNoSuchEvent", "x"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(ActionUrlPage, LongUrlsWithReservedCharactersAreStoredWhole) {
    std::vector<Pair> pairs;
    for (const auto& [name, value] : browser.Get(kPath).values) {
        // The URLs, which are empty on a new device, but for the two names that the page gives twice.
        if (!value.empty() || name == "CallRinging" || name == "CallConnected") continue;
        // With 420 filling characters in each of 61 URLs, one post carries more than 25,000
        // characters.
        pairs.push_back({"c" + name, "http://h/?" + name + "&a=1 %20'`#$+/" + std::string(420, 'x')});
    }
    ASSERT_EQ(pairs.size(), 61U);
    EXPECT_EQ(browser.Post(kPath, pairs).Result(), "0");
    const Reply page = browser.Get(kPath);
    for (const auto& [name, value] : pairs) EXPECT_EQ(page[name.substr(1)], value) << name;
    EXPECT_THAT(SavedSetting({Section::Features, 840}), HasSubstr("InputCClosed&a=1 %20'`#$+/xxx"));
}

}  // namespace
