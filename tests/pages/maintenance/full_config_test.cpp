// With no room left in "/config", every save, upload and import says that it failed, and what was there stays.
#include "framework/http/escaping.h"
#include "platform/include/cfg_dialplan.h"
#include "platform/include/util/files.h"
#include "tests/support/samples.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kUsers = "id=130&id=18";
constexpr const char* kCards = "id=130&id=19";
constexpr const char* kPins = "id=130&id=20";
constexpr const char* kSchedules = "id=130&id=21";
constexpr const char* kImports = "id=130&id=23";
constexpr const char* kPhoneBook = "id=5&id=1";
constexpr const char* kDialPlan = "id=4&id=7";
constexpr const char* kLift = "id=130&id=5";

// One thing that writes to "/config": what it sends for a version ("old ...", then "new"), the result that says it
// succeeded and the one that says it failed, and what shows whether it was stored.
struct Write {
    // Names the entry in messages, becomes part of its old version and is the key under which
    // StoreOldVersions() keeps what it shows, so no two entries may share it.
    const char* what;
    // Called with "old " and the name while there is room, and with "new" once there is none.
    std::function<Reply(Browser&, const std::string& version)> send;
    const char* success;
    const char* failure;
    // Has to give different text for different versions, or a write that was wrongly stored would
    // go unnoticed.
    std::function<std::string(Browser&)> shown;
    // Where a page that saves more than settings tells the result.
    const char* outcome = "UploadFileResult";
};

// A host name, which some of these settings must be.
auto Setting(const char* path, const char* name) {
    return [=](Browser& browser, std::string version) {
        // A host name has no spaces, so "old door settings" is sent as
        // "old-door-settings.example". The version is taken by value because it is changed here.
        std::ranges::replace(version, ' ', '-');
        return browser.Post(path, {{std::string("c") + name, version + ".example"}});
    };
}

// A numbered choice: 1 for the old version, 2 for the new.
auto Choice(const char* path, const char* name, const char* old, const char* now) {
    return [=](Browser& browser, const std::string& version) {
        // The name that follows "old" is ignored. The old choice must differ from what the device
        // starts with, since StoreOldVersions() expects the shown value to change.
        return browser.Post(path, {{name, version.starts_with("old") ? old : now}});
    };
}

// The first two favourites of the phone book, which a new one joins.
Reply AddFavourite(Browser& browser, const std::string& version) {
    // The name is escaped before it goes into the body, whose fields are parted by slashes and
    // ampersands.
    browser.PostBody(kPhoneBook, "Operation=Submit&cCurGroup=AllContacts&cMoveToFavorites=" +
                                     fcgiCom::TransForShow(version) + "/201/////0/0/0/0//");
    // The reply to the post is dropped: the result is read from the page fetched next, under
    // AddResult.
    return browser.Get(kPhoneBook);
}

std::string Favourites(Browser&) {
    // Both settings together, so that a change to either one shows.
    return ReadSetting({Section::Features, 144}) + "/" + ReadSetting({Section::Features, 145});
}

// The dial-now file is renamed twice; the setting that names it follows.
Reply RenameDialNow(Browser& browser, const std::string& version) {
    // The new rename starts from Office.xml, the name that the old one leaves behind, so it has
    // something to rename only after the old one has run.
    return browser.Post(
        kDialPlan, {{"cRenameModule", version.starts_with("old") ? "DialNow.xml/Office.xml" : "Office.xml/Home.xml"}});
}

std::string DialNowFile(Browser&) {
    const std::string name = ReadSetting({Section::Features, 194});
    // The name and the file are looked at together. A rename that moved the file but could not
    // store the setting, or the other way round, would show as "is missing".
    return name + (util::Exists(kDialRuleFolder + name) ? " is there" : " is missing");
}

auto Upload(const char* path, const char* kind, const char* fileName, std::string (*file)(const std::string&)) {
    // The contents are built anew for each call, so the old and the new upload differ in nothing
    // but the version.
    return [=](Browser& browser, const std::string& version) {
        return browser.Upload(path, kind, fileName, file(version));
    };
}

auto Shown(const char* path, const char* key) {
    // Asks for the page again each time, so that it shows what the device holds and not what the
    // upload's reply said.
    return [=](Browser& browser) { return browser.Get(path)[key]; };
}

std::string Keys(const char* root, const std::string& version) {
    // Only the name carries the version. The ID and the code stay the same, so a new file would
    // replace the old key under its own number.
    return "<" + std::string(root) + "><Key ID='1' Name='" + version + "' Code='71'/></" + root + ">";
}
std::string CardKeys(const std::string& version) { return Keys("ICKeys", version); }
std::string PinKeys(const std::string& version) { return Keys("PrivateKeys", version); }

std::string Users(const std::string& version) {
    // The users file is an archive, and the XML has to lie at this path inside it.
    return MakeArchive({{"UserData/User.xml", "<Users><User UserID='8' Name='" + version + "'/></Users>"}});
}
std::string Schedules(const std::string& version) {
    return "<Schedules><Schedule ID='1001' Name='" + version + "' Days='12345' Time='08:00-18:00'/></Schedules>";
}
std::string Contacts(const std::string& version) {
    return "<Contacts><Contact Name='" + version + "' Office='201'/></Contacts>";
}
std::string Rules(const std::string& version) {
    return "<DialReplace><Rule Line='1' Name='" + version + "' Prefix='9' Replace1='100'/></DialReplace>";
}
// One line of a settings file: section, key and value. This one is the ServerIP that the door
// settings store too, and ".cfg" keeps the two new values apart: "new.example" and
// "new.cfg.example".
std::string Profile(const std::string& version) { return "51 257 = " + version + ".cfg.example\n"; }
std::string Image(const std::string& version) { return "jpeg " + version; }
std::string History(const std::string& version) {
    return "<History><Entry ID='1' Name='" + version + "' Code='71' Date='2026-03-02' Time='07:30:00'/></History>";
}
std::string Text(const std::string& version) { return "LCD " + version; }
// A sample file, with the version after its end.
std::string SampleWith(const char* file, const std::string& version) {
    for (const Sample& sample : AllSamples()) {
        // The sample comes first and unchanged, so the file still begins as a real one of its
        // kind, while the bytes at its end tell the versions apart.
        if (sample.file == file) return sample.data + version;
    }
    return "";
}
std::string RingTone(const std::string& version) { return SampleWith("ring-tone.wav", version); }
std::string Sound(const std::string& version) { return SampleWith("voice-RingBack.wav", version); }
std::string Certificate(const std::string& version) { return SampleWith("web-certificate.pem", version); }
std::string Logo(const std::string& version) { return SampleWith("web-logo.png", version); }
std::string Vpn(const std::string& version) { return MakeArchive({{"client.conf", "remote " + version + "\n"}}); }

auto FileText(const char* path) {
    // A file that is not there reads as "(none)", so the first upload that stores one already
    // counts as a change.
    return [=](Browser&) { return util::ReadFile(path).value_or("(none)"); };
}

using FullConfig = WebTest;

// Each upload's failure is told as a lack of room.
constexpr const char* kNoRoom = "-28";

// Pages that save settings fail with -1 and uploads with kNoRoom, which the test of the full
// "/tmp" uses to pick out the uploads. Success is 0 for most saves and 1 for most uploads, but 100
// for the system log level, the web certificate and the web logo. Some entries write to one place,
// such as the card keys from two pages, so the order decides whose old version is left at the end.
std::vector<Write> Writes() {
    return {
        {"door settings", Setting(kLift, "ServerIP"), "0", "-1", Shown(kLift, "ServerIP")},
        {"SIP settings", Setting("id=3&id=1", "DisplayName"), "0", "-1", Shown("id=3&id=1", "DisplayName")},
        {"time settings", Setting("id=4&id=1", "PrimaryNTPServer"), "0", "-1", Shown("id=4&id=1", "PrimaryNTPServer")},
        {"log level", Choice("id=6&id=3", "cLogLevelForTuning", "5", "6"), "0", "-1",
         Shown("id=6&id=3", "LogLevelForTuning")},
        {"call features' account", Choice("id=4&id=2", "cCurAccount", "0", "65535"), "0", "-1",
         [](Browser& browser) {
             // The account shown on the page and the stored setting are joined, so that a change
             // to either one is seen.
             return browser.Get("id=4&id=2")["CurAccount"] + " " + ReadSetting({Section::Forwarding, 52});
         }},
        {"system log level", Choice("id=6&id=2", "cSystemLogLevel", "4", "2"), "100", "-1",
         Shown("id=6&id=2", "SystemLogLevel")},
        {"dial-now file's name", RenameDialNow, "0", "-1", DialNowFile},
        {"favourite", AddFavourite, "0", "-1", Favourites, "AddResult"},
        {"users file", Upload(kUsers, "UserData", "users.tgz", Users), "1", kNoRoom, Shown(kUsers, "UserName")},
        {"card keys", Upload(kCards, "RFkey", "keys.xml", CardKeys), "1", kNoRoom, Shown(kCards, "CardNameList")},
        {"PIN keys", Upload(kPins, "PrivateKey", "keys.xml", PinKeys), "1", kNoRoom, Shown(kPins, "PKNameList")},
        {"schedules", Upload(kSchedules, "ScheduleFile", "s.xml", Schedules), "1", kNoRoom,
         Shown(kSchedules, "ScheduleNameList")},
        {"contacts", Upload(kPhoneBook, "Contacts", "book.xml", Contacts), "1", kNoRoom,
         Shown(kPhoneBook, "ContactName")},
        {"dial rules", Upload(kDialPlan, "Rules", "rules.xml", Rules), "1", kNoRoom, Shown(kDialPlan, "RuleName")},
        {"card keys, imported", Upload(kImports, "RFkey", "keys.xml", CardKeys), "1", kNoRoom,
         Shown(kCards, "CardNameList")},
        {"PIN keys, imported", Upload(kImports, "PrivateKey", "keys.xml", PinKeys), "1", kNoRoom,
         Shown(kPins, "PKNameList")},
        {"settings file", Upload(kImports, "Config", "one.cfg", Profile), "1", kNoRoom, Shown(kLift, "ServerIP")},
        {"screensaver", Upload(kImports, "SendImage1", "a.jpg", Image), "1", kNoRoom,
         FileText("/config/Door/Images/screensave1.jpg")},
        {"access log", Upload("id=130&id=22", "DoorLog", "log.xml", History), "1", kNoRoom,
         Shown("id=130&id=22", "KeyNameList")},
        {"display texts", Upload("id=10", "LCD", "lcd.txt", Text), "1", kNoRoom,
         FileText("/config/Custom/Lang/LCD/ClientTestLang_LCD.txt")},
        {"VPN files", Upload("id=2&id=2", "VPNConfig.tar", "vpn.tgz", Vpn), "1", kNoRoom,
         FileText("/config/openvpn/client.conf")},
        {"ring tone", Upload("id=4&id=5", "Tone.wav", "tone.wav", RingTone), "1", kNoRoom,
         FileText("/config/Ringtones/Tone.wav")},
        {"ring-back sound", Upload("id=4&id=3", "UploadRingBack", "tone.wav", Sound), "1", kNoRoom,
         FileText("/config/ringback.wav")},
        {"web certificate", Upload("id=7&id=2", "uploadWebCert", "server.pem", Certificate), "100", kNoRoom,
         FileText("/config/Cert/Server/Server.pem")},
        {"web logo", Upload("id=10", "WebLOGO", "logo.png", Logo), "100", kNoRoom,
         FileText("/config/Custom/Pictures/head.png")},
    };
}

// What each shows once every one of them has stored an old version.
std::map<std::string, std::string> StoreOldVersions(Browser& browser, const std::vector<Write>& writes) {
    for (const Write& write : writes) {
        // Read before the write, because the later comparison proves that shown() really reacts to
        // what send() stores.
        const std::string first = write.shown(browser);
        EXPECT_EQ(write.send(browser, "old " + std::string(write.what))[write.outcome], write.success) << write.what;
        EXPECT_NE(write.shown(browser), first) << write.what << " shows nothing of what was stored";
    }
    // Some write to the same place: what shows at the end counts.
    std::map<std::string, std::string> before;
    // A second round after all the writes. The door settings' ServerIP, for instance, has been
    // replaced by that of the settings file, so a value noted right after each write would be out
    // of date.
    for (const Write& write : writes) before[write.what] = write.shown(browser);
    return before;
}

TEST_F(FullConfig, EverySaveAndImportFailsAndKeepsWhatWasThere) {
    const std::vector<Write> writes = Writes();
    const std::map<std::string, std::string> before = StoreOldVersions(browser, writes);
    // The checks in StoreOldVersions() do not end the test by themselves. If an old version was
    // not stored, finding it unchanged later would prove nothing.
    ASSERT_FALSE(HasFailure());
    constexpr Address kDigest{Section::Provisioning, 65};
    WriteSetting(kDigest, "digest");
    ASSERT_EQ(SaveSection(kDigest.section), 0);
    // The backup is made while there is still room, so that its later refusal can only come from
    // the full folder.
    const std::string backup = browser.Fragment("id=6&id=2", "divExportConfigUnencry")["ExportConfig_Div"];
    ASSERT_EQ(backup, "/download/config.tgz");
    // Drops the messages of the preparation, so that the check at the end sees only what the
    // failed writes sent.
    bus.Take();

    FillConfig();
    for (const Write& write : writes) {
        EXPECT_EQ(write.send(browser, "new")[write.outcome], write.failure) << write.what;
    }
    // The link "/download/config.tgz" stands for "/tmp/download/config.tgz". Two pages take a
    // whole backup, and both must refuse it.
    EXPECT_EQ(browser.Upload(kImports, "Config", "config.tgz", *util::ReadFile("/tmp" + backup)).Result(), kNoRoom);
    EXPECT_EQ(browser.Upload("id=6&id=2", "config.tgz", "config.tgz", *util::ReadFile("/tmp" + backup)).Result(),
              kNoRoom);
    EXPECT_EQ(browser.Post("id=6&id=2", {{"cClearMD5", "1"}}).Result(), "-1");
    // Compared only after every write has failed, so that damage done by a later one to an earlier
    // one's data is found too.
    for (const Write& write : writes) EXPECT_EQ(write.shown(browser), before.at(write.what)) << write.what;
    // Clearing the digests has failed as well, so the value in use must still be there and not
    // only the saved one.
    EXPECT_EQ(ReadSetting(kDigest), "digest");
    EXPECT_FALSE(util::Exists("/config/.import"));
    EXPECT_FALSE(util::Exists("/nvram/import")) << "a whole import that could not be staged";
    EXPECT_THAT(bus.Take(), IsEmpty()) << "nothing changed, so nobody is told";
}

// Where uploads arrive.
TEST_F(FullConfig, WithAFullTmpEveryUploadIsToldThatThereIsNoRoom) {
    std::vector<Write> uploads = Writes();
    // Keeps the entries that send a file. The comparison goes through std::string so that it
    // compares the text and not the pointers.
    std::erase_if(uploads, [](const Write& write) { return write.failure != std::string(kNoRoom); });
    const std::map<std::string, std::string> before = StoreOldVersions(browser, uploads);
    ASSERT_FALSE(HasFailure());
    bus.Take();

    FillTmp();
    for (const Write& write : uploads) {
        EXPECT_EQ(write.send(browser, "new")[write.outcome], kNoRoom) << write.what;
        // Looked at right after each upload, so the message names the one that changed something.
        EXPECT_EQ(write.shown(browser), before.at(write.what)) << write.what;
    }
    EXPECT_THAT(bus.Take(), IsEmpty());
}

}  // namespace
