/*
 * Covers the pages for ring tones, voice sounds and call tones, and the syntax check for tone
 * strings. The page tests upload or post something and compare the reply with what the next Get
 * shows, with the saved settings and with the files under /config. Where input is refused or a
 * save fails, they also check that earlier data stays or that no trace of the attempt is left.
 */
#include "platform/include/rl_tone.h"
#include "platform/include/util/files.h"
#include "tests/pages/directory/directory_test.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kRings = "id=4&id=5";
constexpr const char* kVoice = "id=4&id=3";
constexpr const char* kTones = "id=4&id=6";

using RingTonePage = WebTest;
using VoicePage = WebTest;
using TonePage = WebTest;

TEST_F(RingTonePage, ListsUploadsAndDeletesTones) {
    Reply page = browser.Get(kRings);
    EXPECT_EQ(page["TotalRingerFile"], "Ring1.wav&Ring2.wav&Ring3.wav&");
    EXPECT_EQ(page["SystemRingNum"], "3");

    // On this page the second argument of Upload is the name the tone gets, not the file name
    // x.wav. The list gives the space in it as `D.
    EXPECT_EQ(browser.Upload(kRings, "Door bell.wav", "x.wav", MakeWave(8000, 16)).Result(), "1");
    page = browser.Get(kRings);
    EXPECT_EQ(page["ImportRing"], "1");
    EXPECT_EQ(page["RingNum"], "4");
    EXPECT_THAT(page["TotalRingerFile"], HasSubstr("Door`Dbell.wav&"));

    // The codes tell the reasons apart: -4 for stereo, 11025 Hz, 8 bits or a header that breaks
    // off, -3 for the size, and -2 for a name that is built in or does not end in .wav.
    for (const auto& [name, wave, result] : {
             std::tuple{"Stereo.wav", MakeWave(16000, 16, 2), "-4"},
             {"Rate.wav", MakeWave(11025, 16), "-4"},
             {"Eight.wav", MakeWave(8000, 8), "-4"},
             {"Short.wav", std::string("RIFF"), "-4"},
             {"Big.wav", MakeWave(16000, 16, 1, 600000), "-3"},
             {"Ring1.wav", MakeWave(8000, 16), "-2"},
             {"ring.mp3", MakeWave(8000, 16), "-2"},
         }) {
        EXPECT_EQ(browser.Upload(kRings, name, name, wave).Result(), result) << name;
        EXPECT_EQ(browser.Get(kRings)["ImportRing"], result) << name;
    }
    EXPECT_EQ(browser.Upload(kRings, "../x.wav", "x.wav", MakeWave(8000, 16)).Result(), "-1");

    // With "Door bell.wav" these nine make ten uploaded tones, and an eleventh is refused; the
    // three built-in ones do not count towards that. Deleting one of the 13 files leaves 12.
    for (int i = 0; i < 9; ++i) browser.Upload(kRings, "T" + std::to_string(i) + ".wav", "t.wav", MakeWave(8000, 16));
    EXPECT_EQ(browser.Upload(kRings, "Eleventh.wav", "t.wav", MakeWave(8000, 16)).Result(), "-5");

    // A built-in tone and a path stay.
    browser.Post(kRings,
                 {{"cDeleteFile", "Door bell.wav"}, {"cDeleteFile", "Ring1.wav"}, {"cDeleteFile", "../Ring1.wav"}});
    EXPECT_EQ(browser.Get(kRings)["RingNum"], "12");
    EXPECT_FALSE(util::Exists("/config/Ringtones/Door bell.wav"));
}

TEST_F(RingTonePage, StoresDistinctiveRingsAndVolumes) {
    browser.Post(kRings, {{"cInternalRingerText10", "vip & co"},
                          {"cInternalRingerFile11", "Ring2.wav"},
                          {"cInternalRingerText3", "three"},
                          {"cInternalRingerFile", "Ring3.wav"},
                          {"cInternalRingerText12", "none"},
                          {"cRingtoneVolume", "3"},
                          {"cTouchSounds", "0"}});
    EXPECT_EQ(SavedSetting({Section::Device, 1296}), "vip & co");
    EXPECT_EQ(SavedSetting({Section::Device, 1299}), "Ring2.wav");
    EXPECT_EQ(SavedSetting({Section::Device, 355}), "three");
    EXPECT_EQ(SavedSetting({Section::Device, 371}), "Ring3.wav");
    EXPECT_EQ(SavedSetting({Section::Device, 1558}), "3");
    EXPECT_EQ(SavedSetting({Section::Device, 1561}), "0");

    const Reply page = browser.Get(kRings);
    // The entries count from 0: three empty ones precede "three", and six more lie between it and
    // number 10. The settings do not follow the field numbers evenly, as text 3 is in 355 but text
    // 10 in 1296.
    EXPECT_THAT(page["InternalRingerText"], testing::StartsWith("&&&three&&&&&&&vip `B co&&"));
    EXPECT_EQ(page["RingtoneVolume"], "3");

    // A post that stores nothing still announces the section.
    bus.Take();
    browser.Post(kRings, {{"cNothing", "1"}});
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 26 0"));
}

TEST_F(VoicePage, InstallsOnlyA16BitWaveOf16000Hz) {
    const std::string wave = MakeWave(16000, 16);
    EXPECT_EQ(browser.Upload(kVoice, "UploadOpenDoorSuccTone", "a.wav", wave).Result(), "1");
    Reply page = browser.Get(kVoice);
    EXPECT_EQ(page["UploadRes"], "1");
    EXPECT_EQ(page["CustomOpenDoorFileExist"], "1");
    EXPECT_EQ(browser.Get(kVoice)["UploadRes"], "0");
    EXPECT_EQ(util::ReadFile("/config/Door/Media/opendoor_tone.wav"), wave);

    // 8000 Hz is refused here although the ring tones accept it, and so are 8 bits and a header
    // that breaks off. The installed sound has to survive each attempt.
    for (const std::string& refused : {MakeWave(8000, 16), MakeWave(16000, 8), std::string("RIFF1234WAVEfmt ")}) {
        EXPECT_EQ(browser.Upload(kVoice, "UploadOpenDoorSuccTone", "b.wav", refused).Result(), "-2");
        EXPECT_EQ(browser.Get(kVoice)["UploadRes"], "-2");
    }
    EXPECT_EQ(util::ReadFile("/config/Door/Media/opendoor_tone.wav"), wave);
    EXPECT_FALSE(util::Exists("/tmp/upload.wav"));

    // An unknown kind is refused in the reply alone; the page shows no result for it.
    EXPECT_EQ(browser.Upload(kVoice, "UploadRing", "c.wav", wave).Result(), "-1");
    EXPECT_EQ(browser.Get(kVoice)["UploadRes"], "0");

    // With no room the old sound stays, and the page says why.
    FillConfig();
    EXPECT_EQ(browser.Upload(kVoice, "UploadOpenDoorSuccTone", "d.wav", MakeWave(16000, 16, 1, 4000)).Result(), "-28");
    EXPECT_EQ(util::ReadFile("/config/Door/Media/opendoor_tone.wav"), wave);
}

TEST_F(VoicePage, ExportsTheSoundThatPlaysAndDeletesAnOwnOne) {
    EXPECT_EQ(browser.Fragment(kVoice, "divExportRingBack")["ExportRingBack_Div"], "/download/RingBack.wav");
    EXPECT_EQ(util::ReadFile("/tmp/download/RingBack.wav"), util::ReadFile("/app/resources/rings/ringback.wav"));

    const std::string wave = MakeWave(16000, 16);
    browser.Upload(kVoice, "UploadRingBack", "a.wav", wave);
    browser.Fragment(kVoice, "divExportRingBack");
    EXPECT_EQ(util::ReadFile("/tmp/download/RingBack.wav"), wave);

    EXPECT_EQ(browser.Fragment(kVoice, "divDelRingback")["DelRingback_Div"], "1");
    EXPECT_EQ(browser.Get(kVoice)["CustomRingBackFileExist"], "0");
    EXPECT_EQ(browser.Fragment(kVoice, "divDelRingback")["DelRingback_Div"], "1");
}

TEST_F(VoicePage, SavesAndAsksForAReboot) {
    // The result 100 instead of 0 asks for the reboot. That holds for this one post: the page
    // shows 0 afterwards, and the next post is answered with 0.
    EXPECT_EQ(browser.Post(kVoice, {{"cVolumeReqReboot", "1"}, {"cVAD", "1"}, {"cKeyPressSound", "1"}}).Result(),
              "100");
    EXPECT_EQ(SavedSetting({Section::Voice, 0}), "1");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 28 0"));
    const Reply page = browser.Get(kVoice);
    EXPECT_EQ(page["VolumeReqReboot"], "0");
    EXPECT_EQ(page["KeyPressSound"], "");
    EXPECT_EQ(browser.Post(kVoice, {{"cSpeakerVolume", "5"}}).Result(), "0");
}

TEST_F(VoicePage, ASaveThatFailsLeavesNoRebootBehind) {
    FillConfig();
    EXPECT_EQ(browser.Post(kVoice, {{"cVolumeReqReboot", "1"}, {"cVAD", "1"}}).Result(), "-1");
    EXPECT_EQ(browser.Get(kVoice)["VolumeReqReboot"], "0");
    // With room again, a plain save must give 0; a 100 would mean that the request of the failed
    // save had been kept.
    ASSERT_TRUE(util::Remove("/config/filler"));
    EXPECT_EQ(browser.Post(kVoice, {{"cSpeakerVolume", "5"}}).Result(), "0");
}

TEST_F(TonePage, RefusesThePostOfAnyBadToneWhole) {
    // The post may leave a tone empty, although rl_check_tone_string refuses an empty string.
    EXPECT_EQ(
        browser.Post(kTones, {{"cSelectCountry", "3"}, {"cBusy", "480+620/500,0/500"}, {"cRingBack", ""}}).Result(),
        "0");
    EXPECT_EQ(SavedSetting({Section::Voice, 32}), "3");
    EXPECT_EQ(SavedSetting({Section::Tones, 16}), "480+620/500,0/500");

    // cBusy and cSelectCountry are good in themselves, but cDial has no duration and cDTMF5 has
    // three frequencies, so nothing is stored. The page then names the two bad fields and gives
    // back the posted values, good ones included; the next Get no longer names them.
    EXPECT_EQ(browser
                  .Post(kTones,
                        {{"cBusy", "425/500"}, {"cDial", "350+440"}, {"cDTMF5", "1+2+3/100"}, {"cSelectCountry", "4"}})
                  .Result(),
              "-1");
    EXPECT_EQ(SavedSetting({Section::Tones, 16}), "480+620/500,0/500");
    EXPECT_EQ(SavedSetting({Section::Voice, 32}), "3");
    Reply page = browser.Get(kTones);
    EXPECT_EQ(page["ToneResult"], "-1");
    EXPECT_EQ(page["ToneResultName"], "cDial&cDTMF5");
    EXPECT_EQ(page["errToneResultNameValue"], "cBusy=425/500&cDial=350+440&cDTMF5=1+2+3/100&cSelectCountry=4");
    page = browser.Get(kTones);
    EXPECT_FALSE(page.Has("ToneResultName"));
    EXPECT_EQ(page["TonesCountryNum"], "26");
    EXPECT_THAT(page["TonesCountryList"], testing::StartsWith("0&Custom&1&Australia&"));
}

TEST(ToneSyntax, TakesOnlyTones) {
    // These reach the limits from inside: frequency 4000, duration 30000, two frequencies in a
    // part, eight parts and one leading "!". The empty string shares the loop but has to give -1.
    for (const char* good : {"", "0/1", "425/30000", "!350+440/100,0/100", "4000+0/5,1/1,2/2,3/3,4/4,5/5,6/6,7/7"}) {
        EXPECT_EQ(rl_check_tone_string(good), good[0] == '\0' ? -1 : 0) << good;
    }
    // These go just past them: a duration of 0 or none, 4001, 30001, a third frequency, a second
    // "!", a ninth part. The last one is refused for its many digits, although its value is 1.
    for (const char* bad : {"350+440", "350/0", "4001/10", "1/30001", "1+2+3/10", "!!1/1", "a/1", "1/1,", "-1/1",
                            "1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1", "00000000001/1"}) {
        EXPECT_EQ(rl_check_tone_string(bad), -1) << bad;
    }
}

}  // namespace
