/*
 * Drives the card key and PIN key pages as a browser would, and compares what a page shows, what
 * the key file holds and which messages reach the bus. Tests put a key file in place with Have,
 * post or upload, and then get the page, because the page number, the search word and the last
 * import result outlive the request that set them. bus.Take also empties the bus, so it is called
 * before a checked step to drop the messages of earlier ones. The last test covers the door log
 * and the schedules too.
 */
#include <functional>

#include "platform/include/cfg_access.h"
#include "platform/include/filecrypto.h"
#include "tests/support/file_writes.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kCards = "id=130&id=19";
constexpr const char* kPins = "id=130&id=20";

// The name stands in double quotes so that it may hold an apostrophe, and more is pasted in as raw
// attributes. The code follows from the id, C7 for key 7, so keys of different ids never share a
// code, which is what an import matches them by.
std::string Key(int id, const std::string& name, const std::string& more = "") {
    return "<Key ID='" + std::to_string(id) + "' Name=\"" + name + "\" Code='C" + std::to_string(id) + "' " + more +
           "/>";
}

std::string KeyFile(const char* root, const std::string& keys) {
    return "<" + std::string(root) + ">" + keys + "</" + root + ">";
}

// Counts down, so Keys(3) gives 3, 2, 1: the card page, which sorts, and the PIN page, which keeps
// the order of the file, then show different lists.
std::string Keys(int count) {
    std::string keys;
    for (int id = count; id >= 1; --id) keys += Key(id, "k" + std::to_string(id));
    return keys;
}

class CardKeys : public WebTest {
protected:
    static void Have(const std::string& keys) { util::ReplaceFile(kCardKeyFile, KeyFile(kCardKeyRoot, keys)); }
    Reply Page(int page) {
        browser.Post(kCards, {{"cCurPage", std::to_string(page)}});
        return browser.Get(kCards);
    }
};

TEST_F(CardKeys, ShowsAPageOfTheSortedKeys) {
    Have(Key(7, "O'Neil's", "Days='135' Start='07:05' End='18:30' Schedules='3/7' Door='2' Admin='1' Floor='4'") +
         Key(3, "plain"));
    const Reply page = browser.Get(kCards);
    EXPECT_EQ(page["NumOfCard"], "2");
    EXPECT_EQ(page["CardKeyList"], "3&7&") << "sorted by key id";
    // A raw & would end the entry, so the & of an escaped apostrophe is sent as `B.
    EXPECT_EQ(page["CardNameList"], "plain&O`Bapos;Neil`Bapos;s&") << "which the page decodes to O&apos;Neil&apos;s";
    // Each list has one entry per key, ended by &, and key 3 comes first with nothing set. A
    // missing hour or minute shows as -1, a missing door or admin flag as 0, and missing days,
    // schedules or floor as nothing, so &135& is an empty entry and then 135.
    EXPECT_EQ(page["CardStartHour"], "-1&07&");
    EXPECT_EQ(page["CardStartMin"], "-1&05&");
    EXPECT_EQ(page["CardEndHour"], "-1&18&");
    EXPECT_EQ(page["CardEndMin"], "-1&30&");
    EXPECT_EQ(page["CardWeekDay"], "&135&");
    EXPECT_EQ(page["CardScheduleIDList"], "&3/7/&");
    EXPECT_EQ(page["CardDoorList"], "0&2&");
    EXPECT_EQ(page["CardAdminList"], "0&1&");
    EXPECT_EQ(page["CardFloorList"], "&4&");
    EXPECT_EQ(page["AdminCardActivated"], "0");
    // Have wrote the id in single quotes, so the double quotes show that viewing the page wrote
    // the file anew.
    EXPECT_THAT(util::ReadFile(kCardKeyFile).value_or(""), HasSubstr("ID=\"3\"")) << "the file was sorted";

    const struct {
        // Pages hold ten rows and count from 0. Of 25 keys page 2 has the last 5; page 3 is past
        // the end and falls back to page 0 with 10 rows, as does page 1 of exactly 10 keys. Page
        // -1 is kept as it is and shows no rows.
        int count, page;
        std::string rows, current;
    } cases[] = {{25, 2, "5", "2"}, {25, 3, "10", "0"}, {10, 1, "10", "0"}, {25, -1, "0", "-1"}, {0, 0, "0", "0"}};
    for (const auto& each : cases) {
        Have(Keys(each.count));
        const Reply shown = Page(each.page);
        EXPECT_EQ(shown["NumCardPage"], each.rows) << each.count << " " << each.page;
        EXPECT_EQ(shown["CurPage"], each.current) << each.count << " " << each.page;
    }
}

TEST_F(CardKeys, NamesTheSchedulesWhole) {
    EXPECT_EQ(browser
                  .Upload("id=130&id=21", "ScheduleFile", "s.xml",
                          "<Schedules><Schedule ID='1001' Name='Office hours'/><Schedule ID='1002' Name='Lobby'/>"
                          "</Schedules>")
                  .Result(),
              "1");
    const Reply page = browser.Get(kCards);
    EXPECT_EQ(page["ScheduleIDList"], "1001&1002&");
    EXPECT_EQ(page["ScheduleNameList"], "Office hours&Lobby&") << "not cut to the 11 bytes of a card schedule";
}

TEST_F(CardKeys, TheSearchFiltersOnlyThePageShown) {
    std::string others;
    for (int id = 4; id <= 10; ++id) others += Key(id, "x");
    // Ten keys fill page 0 and leave key 11 alone on page 1. The search for Ann compares the whole
    // name and its case: ann and Anna drop out, and key 11 is missed because it is on the other
    // page.
    Have(Key(1, "Ann") + Key(2, "ann") + Key(3, "Anna") + others + Key(11, "Ann"));
    browser.Post(kCards, {{"cCardSearchWord", "Ann"}, {"cCurPage", "1"}});
    Reply page = browser.Get(kCards);
    EXPECT_EQ(page["CardKeyList"], "1&") << "the rest of the body is not read";
    EXPECT_EQ(page["NumOfCard"], "11");
    EXPECT_EQ(page["CardSearchWord"], "Ann");

    // With the page number in front of the search word it is taken, and the view moves to page 1.
    browser.Post(kCards, {{"cCurPage", "1"}, {"cCardSearchWord", "Ann"}});
    EXPECT_EQ(browser.Get(kCards)["CardKeyList"], "11&");
    browser.Post(kCards, {{"cCardSearchCancel", "1"}});
    EXPECT_EQ(browser.Get(kCards)["CardKeyList"], "11&");
}

TEST_F(CardKeys, DeletesAndTellsThePhone) {
    Have(Keys(20));
    browser.Post(kCards, {{"cDoorKeyDelete", "12/15/"}});
    EXPECT_EQ(browser.Get(kCards)["NumOfCard"], "18");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0050 0 0"));
    // Here the page number does not end the reading of the post: the deletion behind it is carried
    // out as well. With no keys left there is no page 1, so the current page becomes 0.
    browser.Post(kCards, {{"cCurPage", "1"}, {"cDeleteAll", "1"}});
    EXPECT_EQ(browser.Get(kCards)["NumOfCard"], "0");
    EXPECT_EQ(browser.Get(kCards)["CurPage"], "0");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0050 0 0"));
}

// However many keys a post deletes, the list is written once, and the phone is told once it is.
TEST_F(CardKeys, APostOfManyDeletionsWritesTheListOnce) {
    Have(Keys(200));
    FileWrites writes(kCardKeyFile);
    std::string ids;
    for (int id = 1; id <= 150; ++id) ids += std::to_string(id) + "/";
    browser.Post(kCards, {{"cDoorKeyDelete", ids}});
    // Counted before the next get, since a view that sorts the file writes it too.
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(browser.Get(kCards)["NumOfCard"], "50");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0050 0 0"));
}

TEST_F(CardKeys, ImportsPlainAndEncryptedFilesOrNothing) {
    Have(Key(1, "kept"));
    // Code C1 is already stored under id 1, so renamed takes the place of kept and its id. C0 is
    // new and goes to the end as id 2; the ID 0 in the file is not used.
    const std::string file = KeyFile(kCardKeyRoot, Key(0, "new") + Key(1, "renamed"));
    util::WriteFile("/tmp/plain", file);
    ASSERT_EQ(AesEncryptFile("k", "/tmp/encrypted", "/tmp/plain", 256), 0);
    const std::string encrypted = *util::ReadFile("/tmp/encrypted");

    const struct {
        // In turn: a kind that belongs to the PIN page, a wrong extension, an hour past 23, a
        // wrong root element, and an encrypted file before setting 255 is given a key.
        std::string kind, name, data, result;
    } refused[] = {
        {"PrivateKey", "keys.xml", file, "-2"},
        {"RFkey", "keys.xml.bak", file, "-2"},
        {"RFkey", "keys.xml", "<ICKeys><Key Code='1' Start='25:00'/></ICKeys>", "-2"},
        {"RFkey", "keys.xml", "<PrivateKeys/>", "-2"},
        {"RFkey", "keys.xml", encrypted, "-5"},
    };
    for (const auto& each : refused) {
        EXPECT_EQ(browser.Upload(kCards, each.kind, each.name, each.data).Result(), each.result) << each.data;
        EXPECT_EQ(browser.Get(kCards)["CardNameList"], "kept&") << each.data;
    }
    EXPECT_THAT(bus.Take(), IsEmpty());

    WriteSetting({Section::Door, 255}, "wrong");
    // A key that does not fit gives -2, unlike the -5 of the same file before a key was set.
    EXPECT_EQ(browser.Upload(kCards, "RFkey", "keys.XML", encrypted).Result(), "-2");
    browser.Post(kCards, {{"cAESKey", Base64("k")}});
    EXPECT_EQ(SavedSetting({Section::Door, 255}), "k");
    bus.Take();
    EXPECT_EQ(browser.Upload(kCards, "RFkey", "keys.XML", encrypted).Result(), "1");
    const Reply page = browser.Get(kCards);
    EXPECT_EQ(page["ImportRFRes"], "1");
    EXPECT_EQ(page["CardNameList"], "renamed&new&") << "a key of the same code is replaced";
    EXPECT_EQ(page["CardKeyList"], "1&2&");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0050 0 0"));

    EXPECT_EQ(browser.Fragment(kCards, "divExportRFKey")["ExportRFKey_Div"], "/download/RFkey.tgz");
    EXPECT_THAT(Shell("tar -xzOf /tmp/download/RFkey.tgz"), HasSubstr("renamed"));
}

TEST_F(CardKeys, ShowsAndImportsCardsInCapitals) {
    Have("<Key ID='1' Name='old' Code='ab12'/>");
    EXPECT_EQ(browser.Get(kCards)["CardCodeList"], "AB12&") << "as the reader gives it";
    const std::string file = KeyFile(kCardKeyRoot, "<Key Name='new' Code='aB12'/><Key Name='other' Code='cd34'/>");
    EXPECT_EQ(browser.Upload(kCards, "RFkey", "keys.xml", file).Result(), "1");
    const Reply page = browser.Get(kCards);
    EXPECT_EQ(page["CardNameList"], "new&other&") << "a key of the same number in other letters is replaced";
    EXPECT_EQ(page["CardCodeList"], "AB12&CD34&");
}

TEST_F(CardKeys, AViewOfAnUnchangedFileDoesNotWriteIt) {
    Have(Keys(3));
    browser.Get(kCards);
    // The first view has sorted the descending file, so the next one has nothing to store. The
    // inode number is there for a file replaced within the same second, which the whole seconds of
    // %Y would not show.
    const std::string before = Shell("stat -c %i%Y /config/Door/Key/ICKey.xml");
    browser.Get(kCards);
    EXPECT_EQ(Shell("stat -c %i%Y /config/Door/Key/ICKey.xml"), before);
}

using DoorKeyImports = WebTest;

TEST_F(DoorKeyImports, AFileThatWouldTakeTheListPastItsEndIsRefusedWhole) {
    const struct {
        const char *path, *kind, *file, *root, *result, *message;
    } pages[] = {
        {kCards, "RFkey", kCardKeyFile, kCardKeyRoot, "ImportRFRes", "2 0xA0050 0 0"},
        {kPins, "PrivateKey", kPrivateKeyFile, kPrivateKeyRoot, "ImportPKey", "2 0xA0060 0 0"},
    };
    for (const auto& page : pages) {
        // Keys makes codes that begin with C, so the prefixes A, B and D never match a stored key,
        // and each imported key lengthens the list instead of replacing one.
        const auto import = [&](int count, const std::string& prefix) {
            std::string keys;
            for (int i = 1; i <= count; ++i) keys += "<Key Code='" + prefix + std::to_string(i) + "'/>";
            return browser.Upload(page.path, page.kind, "keys.xml", KeyFile(page.root, keys)).Result();
        };
        const auto refused = [&](int count, const std::string& prefix) {
            const std::string before = *util::ReadFile(page.file);
            EXPECT_EQ(import(count, prefix), "-2") << page.kind << " " << count;
            EXPECT_EQ(browser.Get(page.path)[page.result], "-2") << page.kind << " " << count;
            // EXPECT_TRUE keeps a failure from printing two whole key files, as EXPECT_EQ would.
            EXPECT_TRUE(*util::ReadFile(page.file) == before) << page.kind << " " << count << ": the keys changed";
            EXPECT_THAT(bus.Take(), IsEmpty()) << page.kind << " " << count;
        };
        util::ReplaceFile(page.file, KeyFile(page.root, ""));
        refused(CFG_MAX_DOOR_KEYS + 1, "A");
        // Ten short of the limit: ten more fill the list exactly and are accepted, and then a
        // single one is refused.
        util::ReplaceFile(page.file, KeyFile(page.root, Keys(CFG_MAX_DOOR_KEYS - 10)));
        EXPECT_EQ(import(10, "B"), "1") << page.kind << ": as many keys as the store's refusal was once numbered";
        EXPECT_THAT(bus.Take(), ElementsAre(page.message));
        refused(1, "D");
    }
}

class PinKeys : public WebTest {
protected:
    static void Have(const std::string& keys) { util::ReplaceFile(kPrivateKeyFile, KeyFile(kPrivateKeyRoot, keys)); }
};

TEST_F(PinKeys, ShowsPagesDeletesAndSavesTheCodes) {
    Have(Keys(12));
    browser.Post(kPins, {{"cCurPage", "1"}});
    Reply page = browser.Get(kPins);
    EXPECT_EQ(page["NumOfPwd"], "12");
    EXPECT_EQ(page["NumPwdPage"], "2");
    // The file runs from 12 down to 1, so its last two keys are on the second page.
    EXPECT_EQ(page["PKKeyList"], "2&1&") << "in the order of the file";
    EXPECT_EQ(page["PKStartHour"], "-1&-1&");
    browser.Post(kPins, {{"cCurPage", "2"}});
    EXPECT_EQ(browser.Get(kPins)["CurPage"], "0");

    bus.Take();
    browser.Post(kPins, {{"cDoorKeyDelete", "4/9/"}});
    EXPECT_EQ(browser.Get(kPins)["NumOfPwd"], "10");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0060 0 0"));

    browser.Post(kPins, {{"cPublicKeyValue", "2468"}, {"cAdminCodeValue", "97531"}, {"cPrivateEnable", "1"}});
    EXPECT_EQ(SavedSetting({Section::Door, 26}), "2468");
    EXPECT_EQ(SavedSetting({Section::Door, 27}), "1");
    // Three values in one post make one message, for section 51, the door's settings.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0"));
    EXPECT_THAT(Log(), Not(HasSubstr("97531")));
    EXPECT_EQ(browser.Get(kPins)["AdminCodeValue"], "97531");
}

TEST_F(PinKeys, ARefusedFileLeavesTheKeysAsTheyWere) {
    Have(Key(1, "kept"));
    const std::string before = *util::ReadFile(kPrivateKeyFile);
    for (const std::string& data : {std::string("<PrivateKeys><Key ID='x' Code='1'/></PrivateKeys>"),
                                    std::string("<PrivateKeys><Key"), std::string("")}) {
        EXPECT_EQ(browser.Upload(kPins, "PrivateKey", "pins.xml", data).Result(), "-2") << data;
        EXPECT_EQ(*util::ReadFile(kPrivateKeyFile), before) << data;
    }
    EXPECT_EQ(browser.Upload(kPins, "RFkey", "pins.xml", KeyFile(kPrivateKeyRoot, Key(5, "n"))).Result(), "-2");
    EXPECT_EQ(browser.Upload(kPins, "PrivateKey", "pins.XML", KeyFile(kPrivateKeyRoot, Key(5, "n"))).Result(), "1");
    EXPECT_EQ(browser.Get(kPins)["PKNameList"], "kept&n&");
    // The bus was not emptied since the test began, so this one message also shows that the
    // refused files sent none.
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0060 0 0"));
    EXPECT_EQ(browser.Fragment(kPins, "divExportPKey")["ExportPKey_Div"], "/download/PWDkey.tgz");
}

using ListDeletions = WebTest;

// The phone hears of a deletion only once it is stored: on a full disk the post fails, the list stays and the phone
// hears nothing.
TEST_F(ListDeletions, ThePhoneHearsOfOnlyWhatWasStored) {
    // Gives a function that reads the file when it is called, so that one table entry serves both
    // before and after the post.
    const auto fileOf = [](const char* file) { return [file] { return *util::ReadFile(file); }; };
    // have puts a list in place and list reads it back; the schedules are read from their page,
    // the others from their files.
    const struct {
        const char *path, *post, *message;
        std::function<void()> have;
        std::function<std::string()> list;
    } pages[] = {
        {kCards, "cDoorKeyDelete", "2 0xA0050 0 0",
         [] { util::ReplaceFile(kCardKeyFile, KeyFile(kCardKeyRoot, Keys(3))); }, fileOf(kCardKeyFile)},
        {kPins, "cDoorKeyDelete", "2 0xA0060 0 0",
         [] { util::ReplaceFile(kPrivateKeyFile, KeyFile(kPrivateKeyRoot, Keys(3))); }, fileOf(kPrivateKeyFile)},
        {"id=130&id=22", "cDoorLogDelete", "2 0xA0065 0 0",
         [] { util::ReplaceFile(kHistoryFile, "<History><Entry ID='1'/><Entry ID='2'/></History>"); },
         fileOf(kHistoryFile)},
        {"id=130&id=21", "cScheduleDeleteID", "2 0xA00A3 0 0",
         [] {
             util::WriteFile("/tmp/s.xml", "<Schedules><Schedule ID='1'/><Schedule ID='2'/></Schedules>");
             cfg_import_schedule_xml("/tmp/s.xml");
         },
         [this] { return browser.Get("id=130&id=21")["ScheduleID"]; }},
    };
    for (const auto& page : pages) {
        page.have();
        const std::string before = page.list();
        bus.Take();
        // Comes after have, which needs room on the disk itself.
        FillConfig();
        EXPECT_EQ(browser.Post(page.path, {{page.post, "1/"}}).Result(), "-1") << page.path;
        EXPECT_EQ(page.list(), before) << page.path;
        EXPECT_THAT(bus.Take(), IsEmpty()) << page.path;

        // The same post now succeeds, so it was the full disk that failed it and not the post.
        util::Remove("/config/filler");
        EXPECT_EQ(browser.Post(page.path, {{page.post, "1/"}}).Result(), "0") << page.path;
        EXPECT_NE(page.list(), before) << page.path;
        EXPECT_THAT(bus.Take(), ElementsAre(page.message)) << page.path;
    }
}

}  // namespace
