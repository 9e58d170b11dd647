#include <thread>

#include "tests/support/web_test.h"

namespace {

using ActionEventPage = WebTest;
constexpr const char* kPath = "id=130&id=10";

TEST_F(ActionEventPage, PasswordsAreDecodedOnlyFromTheirOwnNames) {
    browser.Post(kPath, {{"cFtpPwd", Base64("ftp pass")}, {"cEmailSendPwd", Base64("mail pass")}, {"cSipNum", "100"}});
    EXPECT_EQ(SavedSetting({Section::Door, 93}), "ftp pass");
    EXPECT_EQ(SavedSetting({Section::Door, 98}), "mail pass");
    EXPECT_EQ(SavedSetting({Section::Door, 118}), "100");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0"));

    browser.Post(kPath, {{"xFtpPwd", "as posted"}, {"cEmailSendName", "Door"}});
    EXPECT_EQ(SavedSetting({Section::Door, 93}), "as posted");
    EXPECT_EQ(SavedSetting({Section::Door, 97}), "Door");

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["EmailSendName"], "Door");
    EXPECT_FALSE(page.Has("FtpPwd") || page.Has("EmailSendPwd"));
    for (const std::string secret : {"ftp pass", "mail pass", "as posted"}) {
        EXPECT_THAT(Log() + page.text, Not(HasSubstr(secret)));
    }
}

TEST_F(ActionEventPage, TheMailTextKeepsItsLinesAndNothingElseDoes) {
    const std::string text = "Someone is at the door.\r\n\r\n\tThe door station";
    EXPECT_EQ(browser.Post(kPath, {{"cEmailContent", text}, {"cEmailSubject", "Visitor"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Door, 104}), text);
    EXPECT_EQ(browser.Get(kPath)["EmailContent"], text);

    EXPECT_EQ(browser.Post(kPath, {{"cEmailContent", "x"}, {"cEmailSubject", "Visitor\r\nBcc: all@example"}}).Result(),
              "-1");
    EXPECT_EQ(SavedSetting({Section::Door, 104}), text);
    EXPECT_EQ(SavedSetting({Section::Door, 99}), "Visitor");
}

TEST_F(ActionEventPage, TestAsksForAPictureAndRepliesTheStatusWithoutQuotes) {
    // The SIP process answers as soon as it has been asked.
    std::jthread sip([](std::stop_token stop) {
        while (!stop.stop_requested() && !util::Exists("/tmp/ftp/test"))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        util::WriteFile("/tmp/ftp/status", "it's 'sent'" + std::string(70, 'x'));
    });
    const Reply reply = browser.Fragment(kPath, "divTestFTP");
    EXPECT_EQ(reply["FTPStatus_Div"], "its sent" + std::string(52, 'x'));
    const std::vector<std::string> sent = bus.Take();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_THAT(sent[0], testing::MatchesRegex("1 0x1018 2 344091 /tmp/pic/Ftp-[0-9]+\\.jpg"));
}

TEST_F(ActionEventPage, TestWithoutAnAnswerTimesOut) {
    util::MakeFolders("/tmp/smtp");
    util::WriteFile("/tmp/smtp/status", "left over");
    // What an earlier test left is no answer to this one.
    EXPECT_EQ(browser.Fragment(kPath, "divTestSMTP")["SMTPStatus_Div"], "TIME OUT");
    EXPECT_TRUE(util::Exists("/tmp/smtp/test"));
    EXPECT_THAT(browser.Fragment(kPath, "divTestOther").values, IsEmpty());
}

}  // namespace
