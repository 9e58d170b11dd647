/*
 * Checks which values a setting takes, first by asking IsOfKind directly and then along the ways
 * into the store: a posted form, a ChangedSections that a page fills itself, and the plain writer.
 * A post or a ChangedSections is taken whole or not at all, so one refused value leaves its
 * neighbours as they were and sends no broadcast. ReadSetting gives the present value and
 * SavedSetting the saved one. What WriteSetting puts in place is therefore read back but not
 * saved.
 */
#include "framework/pages/changed_sections.h"
#include "framework/pages/network_checks.h"
#include "tests/framework/probe_page.h"

namespace {

struct Case {
    Kind kind;
    // A std::string, since some of the values contain a zero byte.
    std::string value;
    bool taken;
};

// A host name of that length, in labels of 59 characters.
std::string Labels(size_t length) {
    std::string name(length, 'a');
    // Labels(253) has its dots at 59, 119, 179 and 239 and ends in a label of 13. No label comes
    // near the limit of 63, so only the length of the whole name is tested.
    for (size_t dot = 59; dot < length; dot += 60) name[dot] = '.';
    return name;
}

TEST(SettingKinds, EachTakesWhatItsFieldTakes) {
    // Most kinds are tried on both sides of their limits, such as 1023 and 1024 for HighPort. An
    // empty Ipv4, Digits or Port is taken, which leaves the setting unset. A host's limits leave
    // out its port: Labels(253) with ":5060" is 258 characters long and still taken. Numbers are
    // judged as text too, so "+80", "80 " and "0000080" are refused although 80 is in range. The
    // last URL has 7 + 505 = 512 characters, one more than the store holds.
    const Case cases[] = {
        {Kind::Line, "Front door, 2nd floor: `quoted` & more", true},
        {Kind::Line, "caf\xC3\xA9", true},
        {Kind::Line, "a\r\nb", false},
        {Kind::Line, "a\nb", false},
        {Kind::Line, "a\rb", false},
        {Kind::Line, std::string("a\0b", 3), false},
        {Kind::Line, "a\tb", false},
        {Kind::Line, "a\x1B[2Jb", false},
        {Kind::Line, "a\x7F", false},
        {Kind::Lines, "Dear visitor,\r\n\tthe door is open.\n", true},
        {Kind::Lines, std::string("a\0b", 3), false},
        {Kind::Lines, "a\x1B", false},
        {Kind::Ipv4, "", true},
        {Kind::Ipv4, "10.0.0.1", true},
        {Kind::Ipv4, "10.0.0.256", false},
        {Kind::Ipv4, "10.0.1", false},
        {Kind::Ipv4, "10.0.0.1\r\nextend pwn /bin/sh -c id", false},
        {Kind::Ipv4, "10.0.0.1 ", false},
        {Kind::Host, "pool.ntp.example", true},
        {Kind::Host, "192.0.2.7:514", true},
        {Kind::Host, "[2001:db8::1]:514", true},
        {Kind::Host, "log_server-2", true},
        {Kind::Host, "a b", false},
        {Kind::Host, "a;reboot", false},
        {Kind::Host, "$(id)", false},
        {Kind::Host, "a/b", false},
        {Kind::Host, std::string(63, 'a') + "." + std::string(63, 'b') + ".example", true},
        {Kind::Host, std::string(64, 'a') + ".example", false},
        {Kind::Host, "door." + std::string(64, 'a'), false},
        {Kind::Host, "door." + std::string(64, 'a') + ":5060", false},
        {Kind::Host, Labels(253) + ":5060", true},
        {Kind::Host, Labels(254), false},
        {Kind::Host, "[2001:db8::1]:5060", true},
        {Kind::Url, "https://acs.example:7547/cwmp?x=1 2", true},
        {Kind::Url, "acs.example", false},
        {Kind::Url, "://acs.example", false},
        {Kind::Url, "1http://acs.example", false},
        {Kind::Url, "http:// x", false},
        {Kind::Url, "http://", false},
        {Kind::Url, "http://a\r\nb", false},
        {Kind::Digits, "", true},
        {Kind::Digits, "5060", true},
        {Kind::Digits, "80 or host x", false},
        {Kind::Port, "", true},
        {Kind::Port, "1", true},
        {Kind::Port, "65535", true},
        {Kind::Port, "0", false},
        {Kind::Port, "65536", false},
        {Kind::Port, "-1", false},
        {Kind::Port, "+80", false},
        {Kind::Port, "80 ", false},
        {Kind::Port, "0000080", false},
        {Kind::Port, "161\nextend", false},
        {Kind::HighPort, "1024", true},
        {Kind::HighPort, "1023", false},
        {Kind::HighPort, "11780 $(id)", false},
        {Kind::Dscp, "0", true},
        {Kind::Dscp, "63", true},
        {Kind::Dscp, "64", false},
        {Kind::Dscp, "46;x", false},
        {Kind::VlanId, "1", true},
        {Kind::VlanId, "4094", true},
        {Kind::VlanId, "0", false},
        {Kind::VlanId, "4095", false},
        {Kind::Priority, "7", true},
        {Kind::Priority, "8", false},
        // No more than the store holds, whatever the kind.
        {Kind::Line, std::string(511, 'x'), true},
        {Kind::Line, std::string(512, 'x'), false},
        {Kind::Lines, std::string(512, '\n'), false},
        {Kind::Url, "http://" + std::string(505, 'x'), false},
    };
    for (const auto& [kind, value, taken] : cases) {
        // The kind is printed as its number, since the value alone does not tell which row failed.
        EXPECT_EQ(IsOfKind(kind, value), taken) << static_cast<int>(kind) << " '" << value << "'";
    }
}

using SaveRoad = ProbeTest;

// The cells of the probe page's Door, Device and Lines. Its Port is at 904.
constexpr Address kDoor{Section::Door, 900};
constexpr Address kDevice{Section::Device, 900};
constexpr Address kLines{Section::Door, 903};

// Raw, through the page escape scheme (a CR LF), and in a value that only the page's own code would decode further.
TEST_F(SaveRoad, AControlCharacterInAOneLineSettingRefusesTheWholePost) {
    const Reply setUp = browser.Post(kPath, {{"cDoor", "old"}, {"cDevice", "old"}});
    // This view uses up the 7 of the first post. A later OneShot of 0 then proves that the model
    // was not handed the refused post, which would have set 7 again.
    ASSERT_EQ(browser.Send(std::string(kPath) + "&RefRand=" + setUp["ReturnBackRand"])["OneShot"], "7");
    bus.Take();
    const std::string refused[] = {"x\r\ny", "x\ny", "x\ry", std::string("x\0y", 3), "x\ty", "x\x1By", "x\x7F"};
    for (const std::string& value : refused) {
        // The bad value stands between two good ones, so neither what comes before it nor what
        // comes after may be kept.
        const Reply reply = browser.Post(kPath, {{"cDoor", "new"}, {"cDevice", value}, {"cPort", "80"}});
        EXPECT_EQ(reply.Result(), "-1") << value;
        EXPECT_EQ(browser.Send(std::string(kPath) + "&RefRand=" + reply["ReturnBackRand"])["OneShot"], "0")
            << "the page was not handed the post";
    }
    EXPECT_EQ(ReadSetting(kDoor), "old");
    EXPECT_EQ(ReadSetting(kDevice), "old");
    EXPECT_EQ(SavedSetting({Section::Door, 904}), "");
    EXPECT_THAT(bus.Take(), IsEmpty());

    // Its kind refuses a post as well, wherever in the post it stands.
    EXPECT_EQ(browser.Post(kPath, {{"cDoor", "new"}, {"cPort", "65536"}}).Result(), "-1");
    EXPECT_EQ(ReadSetting(kDoor), "old");
    // The same form with a valid port goes through, so it was the port that had it refused.
    EXPECT_EQ(browser.Post(kPath, {{"cDoor", "new"}, {"cPort", "8080"}}).Result(), "0");
    EXPECT_EQ(SavedSetting(kDoor), "new");
}

// As a browser sends them: percent-encoded, and longer than the store holds. None of it is stored cut or changed.
TEST_F(SaveRoad, WhatTheSettingCannotHoldAsPostedRefusesThePost) {
    WriteSetting(kDoor, "old");
    const struct {
        const char* what;
        std::string body;
    } refused[] = {
        {"a tab", "cDoor=x%09y"},  {"a line break", "cDoor=x%0D%0Ay"}, {"an escape", "cDoor=x%1By"},
        {"a zero", "cDoor=x%00y"}, {"a delete", "cDoor=x%7F"},         {"600 bytes", "cDoor=" + std::string(600, 'y')},
    };
    for (const auto& [what, body] : refused) {
        // cDevice comes before the bad cDoor and is good in itself, yet it must not be stored
        // either.
        EXPECT_EQ(browser.PostBody(kPath, "Operation=Submit&cDevice=new&" + body).Result(), "-1") << what;
    }
    EXPECT_EQ(ReadSetting(kDoor), "old");
    EXPECT_EQ(ReadSetting(kDevice), "");

    // The tab and the line break that cDoor refused are taken here, because cLines is of the kind
    // Lines.
    EXPECT_EQ(browser.PostBody(kPath, "Operation=Submit&cLines=a%09b%0D%0Ac").Result(), "0");
    EXPECT_EQ(SavedSetting(kLines), "a\tb\r\nc");
    // 511 bytes is the most that a setting holds, and it is kept to the last byte.
    EXPECT_EQ(browser.PostBody(kPath, "Operation=Submit&cDoor=" + std::string(511, 'y')).Result(), "0");
    EXPECT_EQ(SavedSetting(kDoor), std::string(511, 'y'));
}

TEST_F(SaveRoad, ASettingOfSeveralLinesKeepsThem) {
    const std::string text = "Someone rang.\r\n\tFront door\nBye";
    EXPECT_EQ(browser.Post(kPath, {{"cLines", text}}).Result(), "0");
    EXPECT_EQ(SavedSetting(kLines), text);
    // Several lines allow line breaks and tabs but no zero byte, and the refused post leaves the
    // earlier text in place.
    EXPECT_EQ(browser.Post(kPath, {{"cLines", std::string("a\0b", 3)}}).Result(), "-1");
    EXPECT_EQ(SavedSetting(kLines), text);
}

// What a page stores of its own, beside its table, goes the same way: all of the post is put back.
TEST_F(SaveRoad, AValueThatAPageComposesIsCheckedWhenItIsSet) {
    WriteSetting(kDoor, "old");
    ChangedSections changed;
    changed.Set(kDoor, "new");
    // Set without a kind takes a single line, so this value is refused. The same text passes below
    // as Kind::Lines.
    changed.Set(kDevice, "a\r\nb");
    changed.Set(kLines, "a\r\nb", Kind::Lines);
    // One refused value marks the whole collection, and the good one set after it does not lift
    // that.
    EXPECT_TRUE(changed.Refused());
    EXPECT_EQ(changed.SaveAndBroadcast(), -1);
    // kDoor had been set to "new" without objection, and the failed save puts it back.
    EXPECT_EQ(ReadSetting(kDoor), "old");
    EXPECT_EQ(ReadSetting(kLines), "");
    // Empty and not "old", because WriteSetting did not save that value and the refused change
    // saved nothing.
    EXPECT_EQ(SavedSetting(kDoor), "");
    EXPECT_THAT(bus.Take(), IsEmpty());

    // Nor does the store's writer cut what it is handed.
    EXPECT_EQ(fcgiCom::SetCfgData(kDoor, std::string(512, 'x')), -1);
    EXPECT_EQ(ReadSetting(kDoor), "old");
    // One byte less than the value refused above, and it is stored uncut.
    EXPECT_EQ(fcgiCom::SetCfgData(kDoor, std::string(511, 'x')), 0);
    EXPECT_EQ(ReadSetting(kDoor), std::string(511, 'x'));
}

}  // namespace
