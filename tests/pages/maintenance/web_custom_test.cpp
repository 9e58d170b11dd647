/*
 * Uploads logos and language files to the customisation page, then posts its title and model. An
 * upload is checked three ways: by its reply, by the file it leaves and by the result the page
 * shows afterwards. The title test compares a post that wants a reboot with one that does not.
 */
#include "platform/include/devctrl.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=10";
constexpr const char* kLogo = "/config/Custom/Pictures/head.png";

// The start of a PNG file, with the size of its header chunk.
std::string Png(uint32_t width, uint32_t height, size_t size) {
    // The length is given because the text holds null bytes: 8 of signature, 4 of chunk length and
    // 4 of chunk type make 16.
    std::string data("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (const uint32_t number : {width, height}) {
        // PNG numbers have their highest byte first, so 1075 becomes 00 00 04 33. Width and height
        // fill bytes 16 to 23.
        for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>(number >> shift);
    }
    // Pads with "x" or cuts. A size of 23 loses the last byte of the height.
    data.resize(size, 'x');
    return data;
}

using WebCustomPage = WebTest;

TEST_F(WebCustomPage, TakesOnlyALogoOfTheRightSize) {
    EXPECT_EQ(browser.Upload(kPath, "WebLOGO", "logo.png", Png(1075, 80, 51200)).Result(), "100");
    EXPECT_EQ(browser.Get(kPath)["ImportPNGWebLogo"], "100");
    EXPECT_EQ(util::ReadFile(kLogo)->size(), 51200u);

    // One byte too many, one pixel too wide, and too short to hold the whole height. The logo
    // stored before has to survive all three.
    for (const std::string& refused : {Png(1075, 80, 51201), Png(1076, 80, 30000), Png(1075, 80, 23)}) {
        EXPECT_EQ(browser.Upload(kPath, "WebLOGO", "logo.png", refused).Result(), "-4");
        EXPECT_EQ(browser.Get(kPath)["ImportPNGWebLogo"], "-4");
        EXPECT_EQ(util::ReadFile(kLogo)->size(), 51200u);
    }
}

TEST_F(WebCustomPage, StoresLanguageFilesAndTellsThePhoneOfTheDisplays) {
    EXPECT_EQ(browser.Upload(kPath, "WebMainPart", "lang.js", "var LANG = {};").Result(), "1");
    EXPECT_EQ(util::ReadFile("/config/Custom/Lang/Web/ClientTestLang.js"), "var LANG = {};");
    EXPECT_THAT(bus.Take(), IsEmpty());

    EXPECT_EQ(browser.Upload(kPath, "LCD", "lcd.txt", "Hallo").Result(), "1");
    EXPECT_EQ(util::ReadFile("/config/Custom/Lang/LCD/ClientTestLang_LCD.txt"), "Hallo");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0x1 26 4"));

    // The check script removes a file without text.
    EXPECT_EQ(browser.Upload(kPath, "WebNote", "note.js", "  \n").Result(), "1");
    EXPECT_FALSE(util::Exists("/config/Custom/Lang/Web/Note_ClientTestLang.js"));

    // An unknown kind gets the same -4 as a bad logo, but does not change the logo result kept for
    // the page.
    EXPECT_EQ(browser.Upload(kPath, "Other", "x.js", "x").Result(), "-4");
    EXPECT_EQ(browser.Get(kPath)["ImportPNGWebLogo"], "1");  // as it was
}

TEST_F(WebCustomPage, ARebootWantedSavesTheTitleWithoutABroadcast) {
    const Reply reply = browser.Post(kPath, {{"cWebTitle", "Front <door>"}, {"cModel", "DS-9"}, {"NeedReboot", "1"}});
    EXPECT_EQ(reply.Result(), "100");
    EXPECT_EQ(SavedSetting(setting::kWebTitle), "Front <door>");
    EXPECT_THAT(bus.Take(), IsEmpty());
    char model[64] = "";
    devctrl_get_value_from_env(DEVCTRL_ENV_MODEL, model, sizeof model);
    EXPECT_STREQ(model, "DS-9");

    EXPECT_EQ(browser.Post(kPath, {{"cWebTitle", "Back"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));
    EXPECT_THAT(browser.Get(kPath).text, HasSubstr("<title>Back</title>"));
}

}  // namespace
