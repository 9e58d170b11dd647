/*
 * Posts to the advanced network page, whose items belong to several settings sections and also
 * drive the files and daemons of other services. Every value is expected to be checked before
 * anything is saved, written, restarted or broadcast, so one bad item refuses the whole post.
 * Besides the settings, the tests read the generated SNMP and QoS files, the bus and the log. The
 * last ones cover values the page works out itself and the upload of a VPN archive.
 */
#include "tests/support/web_test.h"

namespace {

using NetworkAdvancedPage = WebTest;
constexpr const char* kPath = "id=2&id=2";

TEST_F(NetworkAdvancedPage, OnlyLldpItemsAreSavedWithoutABroadcast) {
    EXPECT_EQ(browser.Post(kPath, {{"cLLDPActive", "0"}, {"cPacketInterval", "30"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Network, 112}), "0");
    // LLDP items are saved without telling the other processes. The log shows that lldpd was
    // killed instead.
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_THAT(Log(), HasSubstr("killall -9 lldpd"));
}

TEST_F(NetworkAdvancedPage, EverySectionTouchedIsSavedAndBroadcast) {
    // The ACS password is posted in Base64 and stored decoded, while the DDNS one is posted and
    // stored as it is. The unknown last item is ignored and does not spoil the result.
    EXPECT_EQ(browser
                  .Post(kPath, {{"cLLDPActive", "1"},
                                {"cTR069ACSURL", "https://acs.example/"},
                                {"cTR069ACSPWD", Base64("acs & secret")},
                                {"cDDNSPwd", "plain"},
                                {"cDeviceNodeLocation", "Gate"},
                                {"cTelnetActive", "0"},
                                {"cNoSuchItem", "1"}})
                  .Result(),
              "0");
    EXPECT_EQ(SavedSetting({Section::Tr069, 18}), "acs & secret");
    EXPECT_EQ(SavedSetting({Section::Network, 154}), "plain");
    EXPECT_EQ(SavedSetting({Section::Door, 278}), "Gate");
    // Six known items give four messages, one for each section touched and not one for each item.
    // ElementsAre also fixes their order.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 17 0", "all 0x1 37 0", "all 0x1 51 0", "all 0x1 26 0"));

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["TR069ACSURL"], "https://acs.example/");
    // Passwords are left out of the page altogether, not even sent empty. The log must not show
    // the one posted above either.
    for (const char* secret : {"TR069ACSPWD", "DDNSPwd", "Dot1xPasswd", "TR069CPEPWD"}) EXPECT_FALSE(page.Has(secret));
    EXPECT_THAT(Log(), Not(HasSubstr("secret")));
}

TEST_F(NetworkAdvancedPage, ScriptsRunAndTheWebServerRestartsOnlyWhenAsked) {
    EXPECT_EQ(browser.Post(kPath, {{"cSNMPPort", "1161"}, {"SNMPChanged", "1"}, {"cMinRTPPort", "12000"}}).Result(),
              "0");
    // Items that were not posted are written with their stored values: SNMP is off, and the
    // trusted address is empty, leaving a space at the end of its line.
    EXPECT_EQ(*util::ReadFile("/tmp/snmpd.conf"), "enabled 0\nagentaddress udp:1161\ntrusted \n");
    EXPECT_THAT(*util::ReadFile("/tmp/qos.rules"), HasSubstr("rtp 12000:"));

    // A new port alone must not kill the server that is answering this request.
    browser.Post(kPath, {{"cHttpsPort", "8443"}});
    EXPECT_THAT(Log(), Not(HasSubstr("killall -9 fcgiserver.fcgi")));
    EXPECT_EQ(browser.Post(kPath, {{"cHttpEnable", "1"}, {"NeedReboot", "1"}}).Result(), "100");
    EXPECT_EQ(SavedSetting({Section::Network, 156}), "1");
}

// What the services' files would take as further lines, or as what they are not.
TEST_F(NetworkAdvancedPage, AValueNotOfItsKindRefusesThePostBeforeAnythingHappens) {
    // Most numbers lie just outside their range, such as 64 for QoS and 4095 for a VLAN, where 63
    // and 4094 pass below. "11780 $(id)" starts with a valid number, so the whole text has to be
    // checked. The two RTP ports are valid singly but in the wrong order, and the password shows
    // its line end only once decoded.
    const std::vector<Pair> refused[] = {
        {{"cSNMPTrustedIPAddr", "10.0.0.1\r\nextend pwn /bin/sh -c id"}},
        {{"cSNMPTrustedIPAddr", "10.0.0.1\nextend pwn /bin/sh -c id"}},
        {{"cSNMPTrustedIPAddr", "10.0.0.300"}},
        {{"cSNMPPort", "161\r\nextend pwn /bin/sh -c id"}},
        {{"cSNMPPort", "0"}},
        {{"cVoiceQoS", "46\r\nrtp 1:65535 dscp 0"}},
        {{"cSIPQoS", "64"}},
        {{"cMinRTPPort", "11780 $(id)"}},
        {{"cMinRTPPort", "1023"}},
        {{"cMinRTPPort", "13000"}},  // above the highest
        {{"cMinRTPPort", "12000"}, {"cMaxRTPPort", "11000"}},
        {{"cLANVID", "4095"}},
        {{"cPCVID", "0"}},
        {{"cLANPrior", "8"}},
        {{"cHttpPort", "65536"}},
        {{"cTR069ACSURL", "acs.example"}},
        {{"cTR069CPEURL", "http://cpe\r\nx"}},
        {{"cDDNSDomainName", "door example"}},
        {{"cDot1xIdentity", "me\r\nx"}},
        {{"cTR069ACSPWD", Base64("pw\r\nx")}},
    };
    for (const std::vector<Pair>& bad : refused) {
        // The valid items come first, so a handler that saved while still checking would leave
        // traces in the settings, files or log read below.
        std::vector<Pair> pairs = {{"cLLDPActive", "0"}, {"cSNMPActive", "1"}, {"SNMPChanged", "1"}};
        pairs.insert(pairs.end(), bad.begin(), bad.end());
        EXPECT_EQ(browser.Post(kPath, pairs).Result(), "-1") << bad.front().name << " " << bad.front().value;
    }
    EXPECT_EQ(ReadSetting({Section::Network, 112}), "1");
    EXPECT_EQ(ReadSetting({Section::Network, 148}), "0");
    EXPECT_EQ(ReadSetting({Section::Network, 150}), "");
    EXPECT_EQ(ReadSetting({Section::Network, 81}), "11780");
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_FALSE(util::Exists("/tmp/snmpd.conf"));
    EXPECT_THAT(Log(), Not(HasSubstr("killall -9 lldpd")));

    // The counterpart to the list above: values at the upper limits, an address with a port, and
    // an RTP range in the right order are taken.
    EXPECT_EQ(browser
                  .Post(kPath, {{"cSNMPTrustedIPAddr", "10.0.0.1"},
                                {"cMinRTPPort", "12000"},
                                {"cMaxRTPPort", "12100"},
                                {"cVoiceQoS", "63"},
                                {"cLANVID", "4094"},
                                {"cTR069ACSURL", "https://acs.example:7547/"},
                                {"SNMPChanged", "1"}})
                  .Result(),
              "0");
    // "enabled 0" also shows that the cSNMPActive of the refused posts was not kept.
    EXPECT_EQ(*util::ReadFile("/tmp/snmpd.conf"), "enabled 0\nagentaddress udp:161\ntrusted 10.0.0.1\n");
    EXPECT_EQ(*util::ReadFile("/tmp/qos.rules"), "rtp 12000:12100 dscp 63\nsip dscp 26\n");
}

TEST_F(NetworkAdvancedPage, TheExtraValues) {
    WriteSetting(setting::kMacAddress, "02:AB:CD:EF:01:23");
    Reply page = browser.Get(kPath);
    // The name uses the last three bytes of the MAC address without colons: EF:01:23 becomes
    // EF0123.
    EXPECT_EQ(page["DDNSEasyDomainName"], "dwEF0123.ddns.doorweb.example");
    // Ranges are written low~high, and a single port has both ends the same, as in 5060~5060.
    EXPECT_EQ(page["PortTypeRTP"], "161~161&5062~5070&5072~5080&5060~5060&5061~5061&");
    EXPECT_EQ(page["UpLimitOfQos"], "63");
    EXPECT_EQ(page["VPNCFGFileName"], "");
    EXPECT_EQ(page["SipPortUsed"], "0&0&0&") << "no SIP process runs";

    StartProcess("sip");
    WriteSetting(setting::kMacAddress, "");
    page = browser.Get(kPath);
    EXPECT_EQ(page["SipPortUsed"], "5060&5062&5061&");
    // Without a MAC address the name is empty, not a bare prefix and domain.
    EXPECT_EQ(page["DDNSEasyDomainName"], "");
}

TEST_F(NetworkAdvancedPage, AVpnArchiveReplacesTheConfigurationOnlyWhenItUnpacks) {
    const std::string archive = MakeArchive({{"client.conf", "remote vpn.example\n"}, {"ca.crt", "x"}});
    EXPECT_EQ(browser.Upload(kPath, "VPNConfig.tar", "vpn.tgz", archive).Result(), "1");
    EXPECT_EQ(*util::ReadFile("/config/openvpn/client.conf"), "remote vpn.example\n");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["VPNUploadResult"], "1");
    EXPECT_EQ(page["VPNCFGFileName"], "client.conf");

    // Unpacked in /config/openvpn, this entry would land one directory higher, as
    // /config/escape.conf.
    const std::string hostile = MakeArchive({{"../escape.conf", "x"}});
    // The last two carry the good archive, so it is the kind alone that gets them refused.
    const std::pair<std::string, std::string> kRefused[] = {
        {"VPNConfig.tar", "not an archive"}, {"VPNConfig.tar", hostile}, {"../vpn", archive}, {"vpn config", archive}};
    for (const auto& [kind, data] : kRefused) {
        EXPECT_EQ(browser.Upload(kPath, kind, "vpn.tgz", data).Result(), "-1") << kind;
    }
    EXPECT_EQ(*util::ReadFile("/config/openvpn/client.conf"), "remote vpn.example\n");
    EXPECT_FALSE(util::Exists("/config/escape.conf"));

    // The reply is the same -1 as for the others, but the page tells this case apart with -3.
    EXPECT_EQ(browser.Upload(kPath, "VPNConfig.tar", "vpn.tgz", std::string(51201, 'x')).Result(), "-1");
    EXPECT_EQ(browser.Get(kPath)["VPNUploadResult"], "-3");
}

}  // namespace
