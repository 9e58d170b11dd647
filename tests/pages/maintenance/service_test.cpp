/*
 * Posts to two maintenance pages and compares the reply code, the stored setting and the messages
 * taken from the bus. A post is expected to do all of its work or none, so a refused one leaves
 * settings, environment and bus as they were. The ping tests start a run with one fragment request
 * and follow it with another until the status turns to "0".
 */
#include "platform/include/devctrl.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kAudio = "id=734";
constexpr const char* kInternal = "id=6153";

class ServicePages : public WebTest {
protected:
    Reply StartPing(const std::string& destination) {
        return browser.Fragment(kInternal, "divPingTestStart", {{"PingDestination", destination}});
    }
    Reply Poll() { return browser.Fragment(kInternal, "divPingTestGet"); }

    // The contrast lives in the device environment, not among the settings. The buffer starts
    // empty, so a read that writes nothing gives "".
    static std::string Contrast() {
        char contrast[CFG_VALUE_SIZE] = "";
        devctrl_get_value_from_env("LCDCONTRAST", contrast, sizeof contrast);
        return contrast;
    }
};

TEST_F(ServicePages, AudioVolumesAndTheContrast) {
    devctrl_set_value_to_env("LCDCONTRAST", "40");
    EXPECT_EQ(browser.Get(kAudio)["Contrast"], "40");

    // One post feeds two stores, the volume going to a setting and the contrast to the
    // environment, yet one broadcast follows.
    EXPECT_EQ(browser.Post(kAudio, {{"cHeadsetRecMidVol", "9"}, {"cContrast", "55"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Device, 293}), "9");
    EXPECT_EQ(Contrast(), "55");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));

    // What the environment would not keep as it was posted.
    for (const std::string& refused : {std::string(512, '5'), std::string("5\n6")}) {
        // The volume 8 is valid by itself. Setting 293 still being 9 afterwards shows that a bad
        // contrast stops the whole post.
        EXPECT_EQ(browser.Post(kAudio, {{"cHeadsetRecMidVol", "8"}, {"cContrast", refused}}).Result(), "-1");
    }
    // %0A decodes to the line end in "5\n6", so the value has to be checked after decoding.
    EXPECT_EQ(browser.PostBody(kAudio, "Operation=Submit&cContrast=5%0A6").Result(), "-1");
    EXPECT_EQ(Contrast(), "55");
    EXPECT_EQ(ReadSetting({Section::Device, 293}), "9");
    EXPECT_THAT(bus.Take(), IsEmpty());

    // With NeedReboot the result is 100 instead of 0, and the setting is saved without a
    // broadcast.
    EXPECT_EQ(browser.Post(kAudio, {{"cHandSetToneMidVol", "3"}, {"NeedReboot", "1"}}).Result(), "100");
    EXPECT_EQ(SavedSetting({Section::Device, 309}), "3");
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_EQ(browser.Get(kAudio)["HandSetToneMidVol"], "3");
}

TEST_F(ServicePages, TheInternalSwitchesAreSavedAndBroadcast) {
    EXPECT_EQ(browser.Post(kInternal, {{"cTelnetActive", "1"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Device, 1025}), "1");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));
    EXPECT_EQ(browser.Get(kInternal)["TelnetActive"], "1");
}

TEST_F(ServicePages, APingShowsItsOutputAndEnds) {
    const Reply before = Poll();
    EXPECT_EQ(before["PingTest_Result"], "");
    // "1" is also the status before any ping, so a waiting caller has to look for "0".
    EXPECT_EQ(before["PingTest_Status"], "1");

    StartPing("127.0.0.1");
    Reply reply;
    // The lambda keeps each poll in reply, so the text checked next belongs to the poll that ended
    // the wait.
    ASSERT_TRUE(Eventually([&] { return (reply = Poll())["PingTest_Status"] == "0"; }));
    EXPECT_THAT(reply["PingTest_Result"], HasSubstr("3 packets transmitted"));
}

TEST_F(ServicePages, ASecondPingReplacesTheFirst) {
    StartPing("192.0.2.77");  // nobody answers there
    StartPing("localhost");
    Reply reply;
    ASSERT_TRUE(Eventually([&] { return (reply = Poll())["PingTest_Status"] == "0"; }));
    EXPECT_THAT(reply["PingTest_Result"], HasSubstr("localhost"));
    EXPECT_THAT(reply["PingTest_Result"], Not(HasSubstr("192.0.2.77")));
}

TEST_F(ServicePages, ADestinationCannotChangeTheCommand) {
    // Each of these would end, split or extend a shell command, leave it without a host, or be
    // read as an option.
    for (const char* refused : {"", "a b", "a;touch /tmp/x", "a|b", "a&b", "$(id)", "a'b", "a\"b", "-f"}) {
        StartPing(refused);
        EXPECT_EQ(Poll()["PingTest_Result"], "") << refused;
    }
    EXPECT_FALSE(util::Exists("/tmp/x"));
}

}  // namespace
