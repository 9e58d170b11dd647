/*
 * Covers the page for languages, time zone, time servers and the clock. A post is checked as a
 * whole before anything is stored. A zone change is stored but its broadcast held back, and a
 * manual time waits to be set; the page shows a flag for either, and a later request for the
 * matching fragment completes it and sends the broadcast. Several tests therefore walk through
 * post, page and fragment in that order.
 */
#include "framework/pages/lists.h"
#include "platform/include/cfg_time.h"
#include "platform/store/live_settings.h"
#include "tests/support/web_test.h"

namespace {

using TimeLanguagePage = WebTest;
constexpr const char* kPath = "id=4&id=1";
constexpr Address kTimeZone{Section::Device, 64};
constexpr Address kTimeZoneName{Section::Device, 65};
constexpr Address kDisplayLanguage{Section::Device, 0};

TEST_F(TimeLanguagePage, TheLanguagesAreAnnouncedAtOnce) {
    EXPECT_EQ(browser.Post(kPath, {{"cWebLanguage", "0"}}).Result(), "0");
    // The web language alone takes two messages; the display language adds a third, 0xA0030,
    // further down.
    EXPECT_THAT(bus.Take(), ElementsAre("1 0x102B 0 0", "2 0xA0031 0 0"));
    EXPECT_EQ(SavedSetting(setting::kWebLanguage), "0");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["WebLanguageList"], "0&English&");
    EXPECT_EQ(page["WebLanguageNum"], "1");

    // A file in each folder makes the custom language, number 1, a valid choice; without them 1 is
    // refused.
    util::ReplaceFile("/config/Custom/Lang/Web/ClientTestLang.js", "var LANG = {};");
    util::ReplaceFile("/config/Custom/Lang/LCD/ClientTestLang_LCD.txt", "Open=Auf");
    EXPECT_EQ(browser.Post(kPath, {{"cWebLanguage", "1"}, {"cLCDLanguage", "1"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), ElementsAre("1 0x102B 0 0", "2 0xA0031 0 0", "2 0xA0030 0 0"));
    EXPECT_EQ(SavedSetting(setting::kWebLanguage), "1");
    EXPECT_EQ(SavedSetting(kDisplayLanguage), "1");
    page = browser.Get(kPath);
    EXPECT_EQ(page["PhoneLanguageList"], "0&English&1&Custom&");
    EXPECT_EQ(page["LCDLanguage"], "1");
}

TEST_F(TimeLanguagePage, AChoiceThatItsListLacksRefusesTheWholePost) {
    const std::vector<Pair> kRefused[] = {
        {{"cWebLanguage", "1"}},  // no custom language was uploaded
        {{"cWebLanguage", ""}},
        {{"cLCDLanguage", "1"}},
        {{"cLCDLanguage", "0"}, {"cLCDLanguage", "English"}},
        {{"cTimeZone", "+5"}, {"cTimeZoneName", "Asia/Kolkata"}},  // not its offset
        {{"cTimeZone", "0"}, {"cTimeZoneName", "Atlantis"}},
        {{"cTimeZone", "+5:30"}},  // the stored zone is another
    };
    const auto settings = store::live::All();
    for (std::vector<Pair> pairs : kRefused) {
        // A valid change goes in front, so anything stored before the refusal would show in the
        // comparison of all settings.
        pairs.insert(pairs.begin(), {"cTimeFormat", "0"});
        EXPECT_EQ(browser.Post(kPath, pairs).Result(), "-1") << pairs.back().name << " " << pairs.back().value;
        EXPECT_THAT(bus.Take(), IsEmpty());
        EXPECT_TRUE(store::live::All() == settings);
    }
    EXPECT_EQ(browser.Get(kPath)["MustDelayPostDTS"], "0");

    EXPECT_EQ(browser.Post(kPath, {{"cTimeZone", "+5:30"}, {"cTimeZoneName", "Asia/Kolkata"}}).Result(), "0");
    // The name alone is checked against the stored offset: Asia/Colombo has +5:30 as well, so the
    // pair still fits.
    EXPECT_EQ(browser.Post(kPath, {{"cTimeZoneName", "Asia/Colombo"}}).Result(), "0") << "the same offset";
    EXPECT_EQ(SavedSetting(kTimeZoneName), "Asia/Colombo");
}

TEST_F(TimeLanguagePage, ATimeServerIsAHostName) {
    const std::string interval = ReadSetting({Section::Device, 69});
    // Line breaks, spaces and slashes have no place in a host name. The interval in the same post
    // is valid and must not be stored without the server.
    for (const char* server : {"pool.ntp.example\r\nserver 203.0.113.6", "pool ntp", "ntp/x"}) {
        EXPECT_EQ(browser.Post(kPath, {{"cUpdateInterval", "60"}, {"cSecondryNTPServer", server}}).Result(), "-1");
    }
    EXPECT_EQ(ReadSetting({Section::Device, 69}), interval);
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_EQ(
        browser.Post(kPath, {{"cPrimaryNTPServer", "192.0.2.123"}, {"cSecondryNTPServer", "ntp.example"}}).Result(),
        "0");
    EXPECT_EQ(SavedSetting({Section::Device, 67}), "ntp.example");
}

TEST_F(TimeLanguagePage, AZoneChangeIsBroadcastOnlyWhenThePageAsks) {
    EXPECT_EQ(browser.Post(kPath, {{"cTimeZone", "+5:30"}, {"cTimeZoneName", "Asia/Kolkata"}}).Result(), "0");
    EXPECT_EQ(SavedSetting(kTimeZone), "+5:30");
    EXPECT_THAT(bus.Take(), IsEmpty());

    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["MustDelayPostDTS"], "1");
    // A post like this is otherwise broadcast at once; while the zone is pending it waits too.
    EXPECT_EQ(browser.Post(kPath, {{"cPrimaryNTPServer", "ntp.example"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty()) << "still pending";

    // The fragment sends the broadcast and clears the flag, so asking a second time sends nothing.
    browser.Fragment(kPath, "divDelayPostDTS");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));
    browser.Fragment(kPath, "divDelayPostDTS");
    EXPECT_THAT(bus.Take(), IsEmpty());

    EXPECT_EQ(browser.Post(kPath, {{"cTimeFormat", "1"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));

    page = browser.Get(kPath);
    const int index = std::stoi(page["TimeZoneNameIndex"]);
    EXPECT_EQ(page["MustDelayPostDTS"], "0");
    EXPECT_GE(std::stoi(page["TimeZoneNum"]), 300);
    std::vector<std::string> names;
    // Names end in a #, so the loop collects up to each one and starts the next name behind it;
    // the page's index counts from 0 in this list.
    for (size_t at = 0, next; (next = page["TimeZoneNameList"].find('#', at)) != std::string::npos; at = next + 1) {
        names.push_back(page["TimeZoneNameList"].substr(at, next - at));
    }
    ASSERT_LT(index, static_cast<int>(names.size()));
    ASSERT_GE(index, 0);
    EXPECT_EQ(names[index], "Asia/Kolkata");
}

TEST_F(TimeLanguagePage, EveryZoneOfTheListHasAnOffsetTheClockReads) {
    const StoreList zones(cfg_get_timezone_list(), cfg_destory_timezone_list);
    int count = 0;
    for (const TIMEZONE_DATA_T& zone : zones) {
        ++count;
        // Takes 0 without a sign, or a signed offset of 1 to 14 hours, with :30 or :45 if need be:
        // +5:30 and -11 fit, +0 and +05:30 do not.
        EXPECT_THAT(std::string(zone.offset), testing::MatchesRegex("0|[-+]([1-9]|1[0-4])(:30|:45)?")) << zone.name;
    }
    EXPECT_GE(count, 300);
}

TEST_F(TimeLanguagePage, AManualTimeWaitsForThePageAndKeepsTheSession) {
    EXPECT_EQ(browser.Post(kPath, {{"cSetManualDateTime", "2024/2/29/23/59/58"}}).Result(), "0");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["MustSetManualTime"], "1");
    EXPECT_EQ(page["SetManualDateTime"], "2024/2/29/23/59/58");
    EXPECT_THAT(bus.Take(), IsEmpty());

    // Asking for this fragment is what sets the clock. The waiting time is used up by it, so a
    // second request gives -1.
    EXPECT_EQ(browser.Fragment(kPath, "divSetManualTime")["SetManualTime_Div"], "0");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));
    EXPECT_EQ(browser.Fragment(kPath, "divSystemTime")["SystemTime_Div"].substr(0, 5), "23:59");
    EXPECT_EQ(browser.Fragment(kPath, "divSetManualTime")["SetManualTime_Div"], "-1");
    EXPECT_THAT(bus.Take(), IsEmpty());

    page = browser.Get(kPath);
    EXPECT_FALSE(page.IsLoginPage()) << "the jump of years expired no session";
    EXPECT_EQ(page["MustSetManualTime"], "0");
    // The clock was set two seconds before midnight, so by now it may already read 1 March 00:00;
    // both are accepted.
    EXPECT_THAT(page["SetManualDateTime"], testing::MatchesRegex("2024/(2/29/23/59|3/1/0/0)/[0-9]+"));
}

TEST_F(TimeLanguagePage, ADateThatDoesNotExistIsRefused) {
    // In turn: 29 February in a year without it, month 13, 31 April, hour 24, minute 60, second
    // 60, a field too few, a letter, and a year before 1970, where Unix time starts.
    for (const char* text :
         {"2023/2/29/12/0/0", "2024/13/1/0/0/0", "2024/4/31/0/0/0", "2024/1/1/24/0/0", "2024/1/1/0/60/0",
          "2024/1/1/0/0/60", "2024/1/1/0/0", "2024/1/x/0/0/0", "1969/12/31/0/0/0"}) {
        EXPECT_EQ(browser.Post(kPath, {{"cSetManualDateTime", text}, {"cTimeFormat", "0"}}).Result(), "-1") << text;
    }
    EXPECT_EQ(browser.Get(kPath)["MustSetManualTime"], "0");
    EXPECT_EQ(ReadSetting({Section::Device, 33}), "1");
}

}  // namespace
