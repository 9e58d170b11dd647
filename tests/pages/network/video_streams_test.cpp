/*
 * Posts to the pages 3 to 6 of id=2 and checks the reply, the settings behind it and the messages
 * left on the bus. A post that stores something leaves one message for its section, however many
 * items it carries, and a post that stores nothing leaves none. A second Take sees just what came
 * after the first.
 */
#include "tests/support/web_test.h"

namespace {

using VideoStreamPages = WebTest;

TEST_F(VideoStreamPages, RtspAndOnvifStoreTheirSectionOnceAndHideThePasswords) {
    // cUnknown is passed over: the post still answers 0, and the three known items share one
    // message.
    EXPECT_EQ(browser
                  .Post("id=2&id=3", {{"cRTSPEnable", "1"},
                                      {"cRTSPh264BitRate", "2048"},
                                      {"cRTSPPasswod", Base64("watch & see")},
                                      {"cUnknown", "1"}})
                  .Result(),
              "0");
    EXPECT_EQ(SavedSetting({Section::Door, 35}), "2048");
    EXPECT_EQ(SavedSetting({Section::Door, 52}), "watch & see");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0"));

    EXPECT_EQ(browser.Post("id=2&id=4", {{"cOnvifPwd", Base64("onvif")}, {"cMilestoneEnabled", "1"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Onvif, 2}), "onvif");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 53 0"));

    const Reply rtsp = browser.Get("id=2&id=3");
    EXPECT_EQ(rtsp["RTSPEnable"], "1");
    // Has asks whether the name is there at all, so even an empty password would fail.
    EXPECT_FALSE(rtsp.Has("RTSPPasswod"));
    EXPECT_FALSE(browser.Get("id=2&id=4").Has("OnvifPwd"));
    EXPECT_EQ(browser.Get("id=2&id=4")["MilestoneEnabled"], "1");
}

TEST_F(VideoStreamPages, TheMonitorShowsAndStoresThePresentAddress) {
    EXPECT_EQ(browser.Get("id=2&id=5")["LANIPAddr"], "192.0.2.10");
    EXPECT_EQ(browser.Post("id=2&id=5", {{"cLANIPAddr", "192.0.2.11"}}).Result(), "0");
    EXPECT_EQ(ReadSetting({Section::Status, 21}), "192.0.2.11");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 29 0"));
}

TEST_F(VideoStreamPages, MulticastStoresNothing) {
    EXPECT_EQ(browser.Post("id=2&id=6", {{"cMultiCastSendAddr", "239.0.0.1"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
    const Reply page = browser.Get("id=2&id=6");
    // The address posted just above reads back empty too, although the post answered 0.
    for (const char* key : {"MultiCastRecvEnable", "MultiCastRecvAddr", "MultiCastRecvPort", "MultiCastSendEnable",
                            "MultiCastSendAddr", "MultiCastSendPort"}) {
        EXPECT_EQ(page[key], "") << key;
    }
}

}  // namespace
