#include "tests/support/web_test.h"

namespace {

using MotionDetectPage = WebTest;
constexpr const char* kPath = "id=130&id=9";

TEST_F(MotionDetectPage, ShowsTheWindowEscapedAndTheStatusNumbers) {
    WriteSetting({Section::Door, 126}, "08:00 / 1");
    WriteSetting({Section::Door, 99}, "a / b");
    WriteSetting({Section::Door, 93}, "ftp pass");
    WriteNumber({Section::Door, 318}, 3);

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["MDStartTime"], "08:00`D`H`D1");
    EXPECT_EQ(page["EmailSubject"], "a / b");
    EXPECT_EQ(page["ServerStatus"], "0");
    EXPECT_EQ(page["ServerMode"], "3");
    EXPECT_FALSE(page.Has("FtpPwd") || page.Has("EmailSendPwd"));
}

TEST_F(MotionDetectPage, SavesDetectionBeforeTheRequestAndKeepsPasswordsAsPosted) {
    browser.Post(kPath, {{"cHTTPUrl", "http://h/?m=1"}});
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 24 0"));

    browser.Post(kPath, {{"cHTTPUrl", "http://h/?m=2"}, {"cFtpPwd", Base64("pass")}, {"cMDWeekDay", "12345"}});
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0", "all 0x1 24 0"));
    EXPECT_EQ(SavedSetting({Section::Door, 93}), Base64("pass"));
    EXPECT_EQ(SavedSetting({Section::Door, 125}), "12345");
    EXPECT_EQ(SavedSetting({Section::Features, 804}), "http://h/?m=2");
}

TEST_F(MotionDetectPage, AnUploadGoesToOneFixedFile) {
    EXPECT_EQ(browser.Upload(kPath, "Motion", "../../config/evil.bin", "data").Result(), "1");
    EXPECT_EQ(util::ReadFile("/tmp/MotionDetectUpload"), "data");
    EXPECT_FALSE(util::Exists("/config/evil.bin"));
}

}  // namespace
