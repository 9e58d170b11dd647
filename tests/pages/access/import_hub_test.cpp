/*
 * Tests the page that imports and exports key files, contacts, screensaver images and the whole
 * configuration. An upload here puts a key file in place of the stored one, where the card and PIN
 * pages merge its keys into their lists. The tests therefore look past the answer of the page at
 * file contents, file modes and directory listings, above all after a refusal, which has to leave
 * them as they were. The last test leaves the pages and asks the phone process itself to open the
 * door.
 */
#include "platform/include/cfg_access.h"
#include "platform/include/cfg_directory.h"
#include "platform/include/util/text.h"
#include "platform/store/backup.h"
#include "tests/support/web_test.h"

namespace {

using ImportHub = WebTest;
constexpr const char* kPath = "id=130&id=23";

TEST_F(ImportHub, ReplacesAKeyFileOnlyWithOneThatTheStoreCanRead) {
    const std::string good = "<ICKeys><Key ID='1' Code='C1' Name='n'/></ICKeys>";
    const std::string before = *util::ReadFile(kCardKeyFile);
    for (const std::string& bad :
         {std::string("<ICKeys><Key ID='x' Code='1'/></ICKeys>"), std::string("<PrivateKeys/>"), std::string("")}) {
        EXPECT_EQ(browser.Upload(kPath, "RFkey", "k.xml", bad).Result(), "-2") << bad;
        EXPECT_EQ(*util::ReadFile(kCardKeyFile), before);
    }
    EXPECT_EQ(browser.Upload(kPath, "RFkey", "k.XML", good).Result(), "1");
    // The file is stored byte for byte, without the sorting or new ids of the card page.
    EXPECT_EQ(*util::ReadFile(kCardKeyFile), good);
    EXPECT_EQ(browser.Get(kPath)["ImportContact"], "1");
    EXPECT_EQ(
        browser.Upload(kPath, "PrivateKey", "p.xml", "<PrivateKeys><Key ID='2' Code='77'/></PrivateKeys>").Result(),
        "1");
    DOOR_KEY_T* pins = cfg_get_private_doorkey_list();
    ASSERT_NE(pins, nullptr);
    EXPECT_STREQ(pins->code, "77");
    // The caller owns the list that it was given and has to free it with this call.
    cfg_destory_doorkey_list(pins);
    // Covers both accepted uploads above: unlike the card and PIN pages, this page sends no
    // message about new keys.
    EXPECT_THAT(bus.Take(), IsEmpty());

    EXPECT_EQ(browser.Fragment(kPath, "divExportRFKey")["ExportRFKey_Div"], "/download/RFkey.tgz");
    EXPECT_EQ(Shell("tar -xzOf /tmp/download/RFkey.tgz"), good);
}

// The Relays page replaces the key lists as this page does.
constexpr const char* kRelays = "id=130&id=1";

std::string KeyFile(const char* root, int keys) {
    std::string file = "<" + std::string(root) + ">";
    for (int key = 1; key <= keys; ++key) file += "<Key Code='" + std::to_string(key) + "'/>";
    return file + "</" + root + ">";
}

TEST_F(ImportHub, AKeyFileOfMoreKeysThanAListHoldsReplacesNothingOnEitherPage) {
    for (const char* page : {kPath, kRelays}) {
        for (const auto& [kind, path, root] : {std::tuple{"RFkey", kCardKeyFile, kCardKeyRoot},
                                               std::tuple{"PrivateKey", kPrivateKeyFile, kPrivateKeyRoot}}) {
            // Exactly the limit passes and one key more does not, so the edge itself is tested.
            ASSERT_EQ(browser.Upload(page, kind, "keys.xml", KeyFile(root, CFG_MAX_DOOR_KEYS)).Result(), "1");
            const std::string full = *util::ReadFile(path);
            bus.Take();
            EXPECT_EQ(browser.Upload(page, kind, "keys.xml", KeyFile(root, CFG_MAX_DOOR_KEYS + 1)).Result(), "-2")
                << page << " " << kind;
            EXPECT_TRUE(*util::ReadFile(path) == full) << page << " " << kind << ": the list changed";
            EXPECT_THAT(bus.Take(), IsEmpty()) << page << " " << kind;
        }
    }
}

// Whatever road replaces a file of the store, it is its owner's alone, as the store's own writes are.
TEST_F(ImportHub, EveryRoadThatReplacesAStoreFileKeepsItToItsOwner) {
    const struct {
        const char *page, *kind, *name, *file;
        std::string data;
    } roads[] = {
        {kPath, "RFkey", "k.xml", kCardKeyFile, KeyFile(kCardKeyRoot, 2)},
        {kPath, "PrivateKey", "k.xml", kPrivateKeyFile, KeyFile(kPrivateKeyRoot, 2)},
        {kRelays, "RFkey", "k.xml", kCardKeyFile, KeyFile(kCardKeyRoot, 3)},
        {kRelays, "PrivateKey", "k.xml", kPrivateKeyFile, KeyFile(kPrivateKeyRoot, 3)},
        {"id=130&id=22", "DoorLog", "log.xml", kHistoryFile,
         "<History><Entry ID='1' Name='Tom' Code='1' Date='2026-03-31' Time='07:30:00'/></History>"},
        {"id=4&id=7", "Rules", "rules.xml", "/config/Phone/General/DialRule/DialReplace.xml",
         "<DialReplace><Rule ID='1' Prefix='0'/></DialReplace>"},
        {"id=5&id=1", "Contacts", "book.xml", "/config/Phone/Contact/Contact.xml",
         "<Contacts><Contact Name='A' Office='1'/></Contacts>"},
    };
    for (const auto& road : roads) {
        // Starts from an empty file with the shared mode, so the 600 read below has to come from
        // the upload and not from the mode that the file had before.
        ASSERT_TRUE(util::WriteFile(road.file, "", util::kSharedFile)) << road.file;
        EXPECT_EQ(browser.Upload(road.page, road.kind, road.name, road.data).Result(), "1") << road.file;
        EXPECT_EQ(Shell("stat -c %a " + std::string(road.file)), "600\n") << road.page << " " << road.kind;
    }
}

TEST_F(ImportHub, StoresAndRemovesScreensaverImages) {
    EXPECT_EQ(browser.Upload(kPath, "SendImage3", "a.jpg", "jpeg").Result(), "1");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0016 0 0 /config/Door/Images/screensave3.jpg"));
    EXPECT_EQ(browser.Upload(kPath, "SendImage3", "a.png", "png").Result(), "-2");
    EXPECT_EQ(browser.Upload(kPath, "SendImage6", "a.jpg", "jpeg").Result(), "-2");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["ImageStatus3"], "1");
    EXPECT_EQ(page["ImageStatus1"], "0");
    EXPECT_EQ(page["Interval1"], "");

    // Nothing is stored in slot 2, so removing it alone fails. Together with slot 3, which holds
    // an image, the post counts as done: one removal is enough.
    EXPECT_EQ(browser.Post(kPath, {{"RemoveImage2", "1"}}).Result(), "-1");
    EXPECT_EQ(browser.Post(kPath, {{"RemoveImage2", "1"}, {"RemoveImage3", "1"}}).Result(), "1");
    EXPECT_EQ(browser.Get(kPath)["ImageStatus3"], "0");
}

TEST_F(ImportHub, AContactArchiveReplacesTheProfilesOnlyOnceItHasUnpacked) {
    util::ReplaceFile("/mnt/sdcard/profiles/old.jpg", "old");
    EXPECT_EQ(browser.Upload(kPath, "Contacts", "c.zip", "no archive").Result(), "-2");
    EXPECT_TRUE(util::Exists("/mnt/sdcard/profiles/old.jpg"));

    const std::string archive = MakeArchive({{"a.vcf", "BEGIN:VCARD"}, {"b.vcf", "other"}, {"photo.jpg", "jpg"}});
    EXPECT_EQ(browser.Upload(kPath, "Contacts", "c.zip", archive).Result(), "1");
    // The archive is split up: the phone is pointed to a vCard in /tmp, and the photo goes to the
    // profiles. One message is sent, for a.vcf, and none for b.vcf.
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0014 0 0 /tmp/a.vcf"));
    EXPECT_EQ(util::ReadFile("/tmp/a.vcf"), "BEGIN:VCARD");
    EXPECT_EQ(Shell("ls /mnt/sdcard/profiles"), "photo.jpg\n");

    EXPECT_EQ(browser.Upload(kPath, "Contacts", "list.CSV", "a,b").Result(), "1");
    // A CSV list is stored under a fixed name, whatever the upload was called, and its extension
    // may be in capitals.
    EXPECT_EQ(util::ReadFile("/tmp/tmpCSVCONTACT.csv"), "a,b");
    EXPECT_EQ(browser.Upload(kPath, "Contacts", "list.txt", "a,b").Result(), "-2");
}

TEST_F(ImportHub, AContactProfileArchiveIsUnpackedOverTheProfiles) {
    util::ReplaceFile("/mnt/sdcard/cowork/kept.xml", "kept");
    util::ReplaceFile("/mnt/sdcard/cowork/same.xml", "old");
    util::ReplaceFile("/mnt/sdcard/cowork/team/kept.jpg", "kept too");
    // Takes the names of all files and folders and the contents of two, so that an added, lost or
    // overwritten file shows.
    const std::string before = Shell("cd /mnt/sdcard/cowork && find . | sort && cat kept.xml same.xml");
    // The second archive climbs out of the folder. The third holds a good fresh.xml before an
    // entry that needs same.xml to be a folder, where a file of that name stands: unpacking
    // straight into place could leave fresh.xml behind when it failed.
    for (const std::string& bad : {std::string("no archive"), MakeArchive({{"../escape.xml", "x"}}),
                                   MakeArchive({{"fresh.xml", "x"}, {"same.xml/inner", "a folder for a file"}})}) {
        EXPECT_EQ(browser.Upload(kPath, "ContactProfile", "p.zip", bad).Result(), "-2");
        EXPECT_EQ(Shell("cd /mnt/sdcard/cowork && find . | sort && cat kept.xml same.xml"), before)
            << "a refused archive changes nothing";
    }

    const std::string archive = MakeArchive({{"same.xml", "new"}, {"fresh.xml", "fresh"}, {"team/new.jpg", "new one"}});
    EXPECT_EQ(browser.Upload(kPath, "ContactProfile", "p.ZIP", archive).Result(), "1");
    EXPECT_EQ(browser.Get(kPath)["ImportContact"], "1");
    EXPECT_EQ(Shell("cd /mnt/sdcard/cowork && find . -type f | sort"),
              "./fresh.xml\n./kept.xml\n./same.xml\n./team/kept.jpg\n./team/new.jpg\n");
    EXPECT_EQ(util::ReadFile("/mnt/sdcard/cowork/same.xml"), "new") << "a file of the same name is replaced";
    EXPECT_EQ(util::ReadFile("/mnt/sdcard/cowork/kept.xml"), "kept");
    EXPECT_EQ(Shell("ls /mnt/sdcard"), "cowork\n") << "no staging folder is left";
}

TEST_F(ImportHub, ExportsEveryContactInTheFormThatIsAskedFor) {
    for (const auto& [name, office, mobile] :
         {std::tuple{"Ann Lee", "201", ""}, std::tuple{"Lee, Bo; Jr.", "", "+49 1"}}) {
        CONTACT_DATA_T contact{};
        util::CopyText(contact.name, name);
        util::CopyText(contact.office, office);
        util::CopyText(contact.mobile, mobile);
        ASSERT_EQ(cfg_add_contact_data(&contact), 0);
    }
    StartProcess("phone");
    const auto exported = [&](const char* div) {
        // The three forms share one archive name, so each is read before the next export takes its
        // place.
        EXPECT_EQ(browser.Fragment(kPath, div)["ExportContact_Div"], "/download/PhoneBook.tgz") << div;
        return Shell("tar -xzOf /tmp/download/PhoneBook.tgz");
    };
    EXPECT_EQ(exported("divExportContactXML"), *util::ReadFile(kContactFile));
    // An empty number gets no TEL line: Ann Lee shows just her office number and the other contact
    // just a mobile one. Commas and semicolons in a name are escaped with a backslash, since a
    // bare semicolon separates the parts of N.
    EXPECT_EQ(exported("divExportContactVCF"),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Ann Lee;;;;\r\nTEL;TYPE=WORK:201\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lee\\, Bo\\; Jr.\r\nN:Lee\\, Bo\\; Jr.;;;;\r\nTEL;TYPE=CELL:+49 1\r\n"
              "END:VCARD\r\n");
    const std::string csv = exported("divExportContactCSV");
    EXPECT_EQ(browser.Fragment("id=5&id=1", "divExportCsvContact")["ExportContact_Div"], "/download/PhoneContacts.tgz");
    EXPECT_EQ(csv, Shell("tar -xzOf /tmp/download/PhoneContacts.tgz")) << "as the phone book page exports them";
    EXPECT_THAT(csv, HasSubstr("\"Lee, Bo; Jr.\""));
}

TEST_F(ImportHub, ExportsAndImportsTheWholeConfiguration) {
    const Reply refused = browser.Fragment(kPath, "divExportConfig");
    EXPECT_EQ(refused["ExportConfig_Div"], "");
    EXPECT_EQ(refused["ExportConfigResult_Div"], "-3") << "no key to encrypt it with";
    WriteSetting({Section::Provisioning, 32}, "sesame");
    WriteSetting({Section::Door, 257}, "10.0.0.7");
    SaveSection(Section::Door);
    SaveSection(Section::Provisioning);
    const Reply exported = browser.Fragment(kPath, "divExportConfig");
    ASSERT_EQ(exported["ExportConfig_Div"], "/download/config-encrypted.tgz");
    EXPECT_EQ(exported["ExportConfigResult_Div"], "0");
    const std::string backup = *util::ReadFile("/tmp/download/config-encrypted.tgz");

    // One line sets one value, here item 257 of section 51, the door's. A plain file takes effect
    // at once and answers 1.
    EXPECT_EQ(browser.Upload(kPath, "Config", "one.cfg", "51 257 = 10.0.0.8\n").Result(), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 257}), "10.0.0.8");
    // In the second file the first line is well formed and the next is not. The setting keeps its
    // value, so a bad line holds back the good one before it.
    for (const std::string& bad : {std::string("51 x = 1"), std::string("51 257 = no\nno line\n")}) {
        EXPECT_EQ(browser.Upload(kPath, "Config", "one.cfg", bad).Result(), "-2") << bad;
        EXPECT_EQ(SavedSetting({Section::Door, 257}), "10.0.0.8") << bad;
    }
    EXPECT_EQ(browser.Upload(kPath, "Config", "one.ini", "51 257 = 1").Result(), "-2");

    // A whole backup answers 2 instead of 1: it waits for the next boot to be put in place, and
    // its files have to be private while they wait.
    EXPECT_EQ(browser.Upload(kPath, "Config", "backup.TGZ", backup).Result(), "2");
    EXPECT_EQ(Shell("find /config /nvram -type f ! -perm 600"), "") << "what the boot will put in place";
    ASSERT_TRUE(store::CarryOutImport());  // what the boot that follows does
    // The backup was made before one.cfg changed item 257, so the value from the time of the
    // export has to come back.
    EXPECT_THAT(Shell("/app/bin/world dump --saved"), HasSubstr("51\t257\t10.0.0.7\n"));
    EXPECT_EQ(Shell("find /config -type f ! -perm 600"), "") << "the restored files are their owner's alone";
}

}  // namespace

namespace {

// The door station's own answer to a door-opening request, by its settings of section 51.
TEST(DoorOpening, ThePhoneAnswersByItsSettings) {
    // There is no WebTest fixture here, so the test loads the library and starts the phone process
    // itself.
    LoadedLibrary library;
    StartProcess("phone");
    WriteSetting({Section::Door, 177}, "door");
    WriteSetting({Section::Door, 178}, "top secret!");
    // The first case has the right name and password, so being switched off outranks them. The
    // query is decoded before the comparison: + becomes a space and %21 an exclamation mark. A
    // missing password gets another answer than a wrong one.
    const struct {
        int enabled;
        std::string query, message;
    } cases[] = {
        {0, "action=OpenDoor&UserName=door&Password=top+secret%21", "Not Enable"},
        {1, "action=OpenDoor&UserName=door&Password=top+secret%21", "OK"},
        {1, "action=OpenDoor&UserName=door&Password=guess", "Wrong Password"},
        {1, "action=OpenDoor&UserName=door", "Error Param"},
    };
    for (const auto& each : cases) {
        WriteNumber({Section::Door, 175}, each.enabled);
        // A new browser for each case brings no session along, so the query and the settings
        // decide. The quotes make the message match a whole string of the answer and not a part of
        // a longer one.
        EXPECT_THAT(Browser().Send(each.query).text, HasSubstr("\"" + each.message + "\"")) << each.query;
    }
}

}  // namespace
