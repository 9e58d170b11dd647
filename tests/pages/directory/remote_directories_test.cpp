#include "framework/http/escaping.h"
#include "tests/support/web_test.h"

namespace {

using RemoteBookPage = WebTest;
using LdapPage = WebTest;
using BroadSoftPages = WebTest;

constexpr const char* kRemote = "id=5&id=2";
constexpr const char* kLdap = "id=5&id=4";
constexpr const char* kBooks = "id=5&id=5";
constexpr const char* kCallLogs = "id=5&id=6";

TEST_F(RemoteBookPage, StoresTheBooksThatItHas) {
    const std::string url = "http://books/a.xml?x=1&y=/2";
    browser.Post(kRemote, {{"cRemotePhoneBookName2", "Staff & co"},
                           {"cRemotePhoneBookURL2", url},
                           {"cRemotePhoneBookURL5", "http://x"},
                           {"cRemotePhoneBookName7", "no"},
                           {"cRemotePhoneBookName", "no index"},
                           {"cSearchFlashInterval", "30"}});
    EXPECT_EQ(SavedSetting({Section::RemoteDirectory, 32}), "Staff & co");
    EXPECT_EQ(SavedSetting({Section::RemoteDirectory, 33}), url);
    EXPECT_EQ(SavedSetting({Section::RemoteDirectory, 81}), "30");
    EXPECT_EQ(SavedSetting({Section::RemoteDirectory, 80}), "0");
    EXPECT_EQ(SavedSetting({Section::RemoteDirectory, 0}), "");
    // Once for the entries and once more for the search settings.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 22 0", "all 0x1 22 0"));

    const Reply page = browser.Get(kRemote);
    EXPECT_EQ(page["RemotePhoneBookName"], "&&Staff `B co&&&");
    EXPECT_EQ(page["RemotePhoneBookURL"], "&&" + fcgiCom::TransForShow(url) + "&&&");
    EXPECT_EQ(page["SearchFlashInterval"], "30");
    EXPECT_EQ(page["RemotePhoneBookCnt"], "5");

    browser.Post(kRemote, {{"cRemotePhoneBookName0", "Front"}});
    EXPECT_EQ(SavedSetting({Section::RemoteDirectory, 0}), "Front");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 22 0"));
    browser.Post(kRemote, {{"cRemotePhoneBookURL9", "http://x"}});
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(LdapPage, StoresThePasswordWithoutEverShowingIt) {
    browser.Post(kLdap, {{"cLdapPassword", "s3cret&"},
                         {"cLdapServer", "ldap.example"},
                         {"cLdapOUAttr", "ou&=x"},
                         {"cLdapProtocal", "1"},
                         {"cLadpType", "1"}});
    EXPECT_EQ(SavedSetting({Section::Ldap, 6}), "s3cret&");
    EXPECT_EQ(SavedSetting({Section::Ldap, 11}), "1");
    EXPECT_EQ(SavedSetting({Section::Ldap, 18}), "1");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 21 0"));
    const Reply page = browser.Get(kLdap);
    EXPECT_FALSE(page.Has("LdapPassword"));
    EXPECT_EQ(page["LdapServer"], "ldap.example");
    EXPECT_EQ(page["LdapOUAttr"], "ou&=x");
    EXPECT_THAT(Log(), Not(HasSubstr("s3cret")));
}

TEST_F(BroadSoftPages, SaveTheEntryThatAPostNames) {
    for (const auto& [path, section] : {std::pair{kBooks, 20}, {kCallLogs, 38}}) {
        const std::string index = path == kBooks ? "cBSFTPhoneBookItem" : "cBSFTCallLogItem";
        browser.Post(path, {{index, "2"},
                            {"cDisplayName", "Office"},
                            {"cServer", "a&b"},
                            {"cPassword", "bs-secret-42"},
                            {index, "1"}});
        const Section at{section};
        EXPECT_EQ(SavedSetting({at, 32}), "Office");
        EXPECT_EQ(SavedSetting({at, 33}), "a&b");
        EXPECT_EQ(SavedSetting({at, 36}), "bs-secret-42");
        EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 " + std::to_string(section) + " 0"));

        // Without an entry, or with one that is not there, nothing is stored.
        browser.Post(path, {{"cDisplayName", "Lost"}});
        browser.Post(path, {{index, "6"}, {"cDisplayName", "Lost"}});
        EXPECT_THAT(bus.Take(), IsEmpty());
        EXPECT_EQ(SavedSetting({at, 96}), "");
        EXPECT_EQ(SavedSetting({at, 0}), "");
    }
    Reply books = browser.Get(kBooks);
    EXPECT_EQ(books["DisplayName"], "&&Office&&&");
    EXPECT_EQ(books["Server"], "&&a`Bb&&&");
    EXPECT_EQ(books["BSFTPhoneBookItem"], "2");
    EXPECT_FALSE(books.Has("Password"));
    Reply logs = browser.Get(kCallLogs);
    EXPECT_EQ(logs["DisplayName"], "&&Office");
    EXPECT_EQ(logs["BSFTCALLLOGItemNum"], "3");
    EXPECT_FALSE(logs.Has("BSFTPhoneBookItem"));
    EXPECT_THAT(Log(), Not(HasSubstr("bs-secret-42")));
}

}  // namespace
