/*
 * Posts forms to the network page of the web interface and checks the result code, the stored
 * settings and the messages that went out on the bus. A form is taken or refused as a whole, so
 * the tests also look at settings beside the wrong one. Taking from the bus empties it, and a
 * check made after two posts would see the messages of both.
 */
#include "tests/support/web_test.h"

namespace {

using NetworkBasicPage = WebTest;
constexpr const char* kPath = "id=2&id=1";
constexpr Address kAddress{Section::Network, 2};

TEST_F(NetworkBasicPage, AGoodAddressIsStoredAndTheSectionBroadcastByBothPasses) {
    EXPECT_EQ(browser
                  .Post(kPath, {{"cLANIPAddr", "192.168.1.10"},
                                {"cLANSubnetMask", "255.255.255.0"},
                                {"cDefaultGateWay", "192.168.1.1"},
                                {"cPPPOEUserPwd", Base64("dial & in")}})
                  .Result(),
              "0");
    EXPECT_EQ(SavedSetting(kAddress), "192.168.1.10");
    EXPECT_EQ(SavedSetting({Section::Network, 17}), "dial & in") << "the completion pass leaves it decoded";
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 17 0", "all 0x1 17 0"));

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["LANIPAddr"], "192.168.1.10");
    EXPECT_EQ(page["CheckIpResult"], "0");
    EXPECT_EQ(page["LANPortConnection"], "");
    // The password is posted in Base64 and stored decoded; the page then leaves the field out
    // altogether instead of showing it empty.
    EXPECT_FALSE(page.Has("PPPOEUserPwd"));
    EXPECT_THAT(Log(), Not(HasSubstr("dial")));
}

TEST_F(NetworkBasicPage, AnAddressThatDoesNotFitItsMaskStoresNothing) {
    const std::vector<std::vector<Pair>> kForms = {
        {{"cLANIPAddr", "192.168.1.10"}, {"cLANSubnetMask", "255.255.255.255"}},
        {{"cLANIPAddr", "192.168.1.10"}, {"cLANSubnetMask", "0.0.0.0"}},
        {{"cLANIPAddr", "192.168.1.10"}, {"cLANSubnetMask", "255.255.255.254"}},
        {{"cLANIPAddr", "192.168.1.10"}, {"cLANSubnetMask", "255.0.255.0"}},
        {{"cLANIPAddr", "192.168.1.0"}, {"cLANSubnetMask", "255.255.255.0"}},
        {{"cDefaultGateWay", "192.168.1.1"}},
        {{"cLANIPAddr", "192.168.1.10"}, {"cLANSubnetMask", "255.255.255.0"}, {"cDefaultGateWay", "gateway"}},
        {{"cLANIPAddr", "192.168.1.10x"}, {"cLANSubnetMask", "255.255.255.0"}},
        {{"cLANIPAddr", "10"}, {"cLANSubnetMask", "255.255.255.0"}},
        {{"cLANIPAddr", "192.168.1.10"}, {"cLANSubnetMask", "mask"}, {"NeedReboot", "1"}},
        {{"cPrimaryDNS", "192.0.2.1\nnameserver 203.0.113.6"}},
        {{"cSecondryDNS", "dns.example"}},
        {{"cStartIPAddr", "10.0.0.300"}},
        {{"cPPPOEUserName", "me\r\nx"}},
        {{"cHostName", "door;reboot"}},
    };
    for (std::vector<Pair> form : kForms) {
        // The valid host name comes last, so that it would show below if the pairs were stored one
        // by one. It also gives the forms with a single pair the second one that the message
        // reads.
        form.push_back({"cHostName", "changed"});
        EXPECT_EQ(browser.Post(kPath, form).Result(), "-1") << form[0].value << " " << form[1].value;
    }
    EXPECT_EQ(ReadSetting(kAddress), "192.0.2.10");
    EXPECT_EQ(ReadSetting(setting::kHostName), "doorweb");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(NetworkBasicPage, ARebootIsAskedForAndOnlyThePageBroadcasts) {
    // A wanted reboot turns the result from 0 into 100, and one broadcast goes out where a plain
    // post has two.
    EXPECT_EQ(browser.Post(kPath, {{"cLANPortType", "1"}, {"NeedReboot", "1"}}).Result(), "100");
    EXPECT_EQ(SavedSetting({Section::Network, 1}), "1");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 17 0"));
}

TEST_F(NetworkBasicPage, TheHostNameGoesToTheStatusSection) {
    EXPECT_EQ(browser.Post(kPath, {{"cHostName", "front-door"}, {"cLANSubnetMask", "255.255.0.0"}}).Result(), "0");
    EXPECT_EQ(SavedSetting(setting::kHostName), "front-door");
    // The 29 is the message for the host name's section, sent between the two for the network.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 17 0", "all 0x1 29 0", "all 0x1 17 0"));
    EXPECT_EQ(browser.Get(kPath)["HostName"], "front-door");
}

}  // namespace
