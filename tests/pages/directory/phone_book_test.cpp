#include <functional>

#include "framework/pages/lists.h"
#include "platform/include/cfg_directory.h"
#include "platform/include/util/archives.h"
#include "platform/include/util/files.h"
#include "tests/pages/directory/directory_test.h"
#include "tests/support/file_writes.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=5&id=1";

class PhoneBookPage : public WebTest {
protected:
    // Posts items as the page's script does: the list shown first, then the command, its records escaped field by
    // field.
    Reply Command(const std::string& items, const std::string& list = "AllContacts") {
        return browser.PostBody(kPath, "Operation=Submit&cCurGroup=" + fcgiCom::TransForShow(list) + "&" + items);
    }
    Reply AddContact(const std::string& name, const std::string& office = "100", const std::string& group = "0",
                     const std::string& list = "AllContacts", const std::string& floor = "") {
        return Command("cContactAdd=" + Fields({name, office, "", "", "0", "0", "0", group, floor}), list);
    }
    Reply AddGroup(const std::string& name) { return Command("cGroupAdd=" + Fields({name, "0", "about " + name})); }
    std::string Names(const std::string& list = "AllContacts") {
        browser.Post(kPath, {{"cCurGroup", list}});
        return browser.Get(kPath)["ContactName"];
    }
    static int IdOf(const std::string& name) {
        const StoreList all(cfg_get_contact_summary(kAllContacts), cfg_destory_contact_summary);
        const auto found =
            std::ranges::find(all, std::string_view(name), [](const auto& c) { return std::string_view(c.name); });
        return found == all.end() ? -1 : found->id;
    }
};

TEST_F(PhoneBookPage, AddsPagesAndSearchesWithDecodedText) {
    for (int i = 0; i < 11; ++i) AddContact("Resident " + std::to_string(10 + i), std::to_string(200 + i));
    AddContact("Ann Lee", "300", "0", "AllContacts", "3 & 4/B");
    EXPECT_THAT(bus.Take(), testing::Contains("2 0xA0070 0 0"));

    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["AllContactsNum"], "12");
    EXPECT_EQ(page["ContactNumOfPage"], "10");
    EXPECT_THAT(page["ContactName"], testing::StartsWith("Ann`DLee&Resident`D10&"));
    EXPECT_THAT(page["ContactFloor"], testing::StartsWith("3 `B 4/B&"));

    browser.Post(kPath, {{"cCurPage", "1"}});
    EXPECT_EQ(browser.Get(kPath)["ContactNumOfPage"], "2");

    // A search for a text with a space finds it, and lowers the page to the only one.
    browser.Post(kPath, {{"cContactSearchWord", "ann lee"}, {"cCurPage", "5"}});
    page = browser.Get(kPath);
    EXPECT_EQ(page["ContactName"], "Ann`DLee&");
    EXPECT_EQ(page["CurPage"], "0");
    EXPECT_EQ(page["ContactSearchWord"], "ann lee");

    // A search in a group's view shows nothing.
    browser.Post(kPath, {{"cCurGroup", "Friends"}});
    EXPECT_EQ(browser.Get(kPath)["AllContactsNum"], "0");
    browser.Post(kPath, {{"cContactSearchCancel", "1"}, {"cCurGroup", "AllContacts"}});
    browser.Post(kPath, {{"cCurGroup", "AllContacts"}});
    EXPECT_EQ(browser.Get(kPath)["AllContactsNum"], "12");
}

TEST_F(PhoneBookPage, LastPageFollowsDeletions) {
    for (int i = 0; i < 21; ++i) AddContact("R" + std::to_string(100 + i));
    browser.Post(kPath, {{"cCurPage", "2"}});
    for (const auto& [remaining, lastPage] : {std::pair{20, "1"}, {11, "1"}, {10, "0"}, {0, "0"}}) {
        for (;;) {
            const StoreList all(cfg_get_contact_summary(kAllContacts), cfg_destory_contact_summary);
            if (all.Count() <= remaining) break;
            Command("cContactDelete=" + std::to_string(all.begin()->id) + "/");
        }
        EXPECT_EQ(browser.Get(kPath)["CurPage"], lastPage) << remaining << " contacts";
    }
}

TEST_F(PhoneBookPage, DeletingAllOfTheShownGroupKeepsTheOthers) {
    AddGroup("Staff");
    browser.Get(kPath);  // the group choices are those of the page shown
    AddContact("Caretaker", "1", "1");
    AddContact("Visitor", "2", "0");
    EXPECT_EQ(Names("Staff"), "Caretaker&");

    Command("cContactDelete=AllContacts", "Staff");
    EXPECT_EQ(Names(), "Visitor&");
}

TEST_F(PhoneBookPage, AMembersNameKeepsTheOtherGroupsMembersInPlace) {
    AddGroup("Staff");
    AddGroup("Guests");
    browser.Get(kPath);
    AddContact("a;b", "1", "1");
    AddContact("c", "2", "2");
    Command("cContactAdd=" + Fields({"d`L;", "3", "", "", "2", "0", "0", "2", ""}));
    const Reply page = browser.Get(kPath);
    ASSERT_EQ(page["GroupNameList"], "Guests&Staff&");
    // One part for each group, each ended by ";".
    EXPECT_THAT(util::Split(page["GroupFirstlyCalled"], ';'), ElementsAre("a`Lb&", "c&", ""));
    EXPECT_THAT(util::Split(page["GroupSecondaryCalled"], ';'), ElementsAre("", "", ""));
    EXPECT_THAT(util::Split(page["GroupLastlyCalled"], ';'), ElementsAre("", "d`AL`L&", ""));
}

TEST_F(PhoneBookPage, EditKeepsTheGroupUnlessAnotherIsChosen) {
    AddGroup("Staff");
    browser.Get(kPath);
    AddContact("Caretaker", "1", "1");
    const int id = IdOf("Caretaker");

    Command("cContactEdit=" + std::to_string(id) + "/" + Fields({"Caretaker", "11", "", "", "1", "0", "0", "", ""}));
    EXPECT_EQ(Names("Staff"), "Caretaker&");
    EXPECT_EQ(browser.Get(kPath)["ContactOfficeNum"], "11&");

    Command("cContactEdit=" + std::to_string(id) + "/" + Fields({"Caretaker", "11", "", "", "1", "0", "0", "0", ""}));
    EXPECT_EQ(Names("Staff"), "");
}

TEST_F(PhoneBookPage, GroupNamesAndResults) {
    EXPECT_EQ(AddGroup("Favorites").Result(), "0");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "1");
    EXPECT_EQ(browser.Get(kPath)["GroupNum"], "0");
    EXPECT_THAT(bus.Take(), testing::Contains("all 0x1 35 0"));

    AddGroup("Staff");
    AddGroup("Staff");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "1");

    // A rename to a reserved name stores nothing either.
    const Reply page = browser.Get(kPath);
    const std::string id = page["GroupIdList"].substr(0, page["GroupIdList"].find('&'));
    Command("cGroupEdit=" + id + "/" + Fields({"BlackList", "0", ""}));
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "1");
    EXPECT_EQ(browser.Get(kPath)["GroupNameList"], "Staff&");

    // The shown group follows a rename, and goes with a deletion.
    browser.Post(kPath, {{"cCurGroup", "Staff"}});
    Command("cGroupEdit=" + id + "/" + Fields({"Crew", "0", ""}), "Staff");
    EXPECT_EQ(browser.Get(kPath)["CurGroup"], "Crew");
    Command("cGroupDelete=" + id + "/", "Crew");
    EXPECT_EQ(browser.Get(kPath)["CurGroup"], "AllContacts");

    // An empty name is no contact.
    AddContact("");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "-1");
}

// However many contacts a post adds, moves or deletes, each list is written once, as for an upload: not once for each.
TEST_F(PhoneBookPage, APostOfManyChangesWritesEachListOnce) {
    AddContact("Caretaker");
    FileWrites writes(kContactFile);
    std::string items;
    for (int i = 0; i < 30; ++i)
        items += "&cContactAdd=" + Fields({"R" + std::to_string(i), "1", "", "", "0", "0", "0", "0", ""});
    items += "&cContactAdd=" + Fields({"Caretaker", "2", "", "", "0", "0", "0", "0", ""});
    Command(items.substr(1));
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(browser.Get(kPath)["AllContactsNum"], "31") << "all but the one whose name was taken";
    EXPECT_THAT(bus.Take(), testing::Contains("2 0xA0070 0 0"));

    std::string ids;
    for (const char* name : {"R1", "R2", "R3"}) ids += std::to_string(IdOf(name)) + "/";
    Command("cContactDelete=" + ids);
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(browser.Get(kPath)["AllContactsNum"], "28");
}

// Two people at the phone book at once: each is told its own result, and looks at its own list, search and pages.
TEST_F(PhoneBookPage, EachBrowserIsToldItsOwnResultAndSeesItsOwnChoices) {
    for (int i = 0; i < 11; ++i) AddGroup("G" + std::to_string(10 + i));
    AddContact("Caretaker");
    Browser other;
    other.address = "192.0.2.51";
    other.LogIn();
    AddContact("Caretaker");
    other.PostBody(kPath, "Operation=Submit&cContactAdd=" + Fields({"Visitor", "2", "", "", "0", "0", "0", "0", ""}));
    EXPECT_EQ(other.Get(kPath)["AddResult"], "0");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "1") << "the name was taken";

    browser.Post(kPath, {{"cCurGroupsPage", "1"}, {"cContactSearchWord", "care"}});
    other.Post(kPath, {{"cCurGroup", "BlackList"}});
    EXPECT_EQ(browser.Get(kPath).Of({"ContactName", "CurGroup", "GroupNameList"}), "Caretaker& AllContacts G20& ");
    EXPECT_EQ(other.Get(kPath).Of({"CurGroup", "ContactSearchWord", "CurGroupsPage"}), "BlackList  0 ");

    // A group chosen by its place on the page is that of the page that the browser was shown.
    browser.PostBody(kPath, "Operation=Submit&cContactAdd=" + Fields({"Porter", "3", "", "", "0", "0", "0", "1", ""}));
    browser.Post(kPath, {{"cContactSearchCancel", "1"}});
    EXPECT_EQ(Names("G20"), "Porter&");
}

TEST_F(PhoneBookPage, OnlyTheBlacklistItselfTakesBlacklistEntries) {
    AddContact("Friend", "1", "0", "BlackListFriends");
    AddContact("Pest", "666", "0", "BlackList");
    EXPECT_EQ(Names(), "Friend&");
    EXPECT_EQ(Names("BlackList"), "Pest&");
}

TEST_F(PhoneBookPage, EveryRefusedMoveIsReported) {
    AddContact("Ann");
    AddContact("Bob");
    AddContact("Bob", "1", "0", "BlackList");
    const std::string ann = std::to_string(IdOf("Ann"));
    const std::string bob = std::to_string(IdOf("Bob"));

    // Bob is blacklisted already: his move is refused, though Ann's after it goes through.
    Command("cMoveToBlackList=" + bob + "/" + ann + "/");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "1");
    EXPECT_EQ(Names(), "Bob&");
    EXPECT_EQ(Names("BlackList"), "Ann&Bob&");

    const Reply blacklist = browser.Get(kPath);
    const std::string first = blacklist["ContactId"].substr(0, blacklist["ContactId"].find('&'));
    Command("cMoveFromBlackList=" + first + "/", "BlackList");
    EXPECT_EQ(Names(), "Ann&Bob&");
    // In the blacklist's view its ids name its entries, never contacts.
    const std::string entry = browser.Get(kPath)["ContactId"].substr(0, 1);
    Command("cMoveToBlackList=" + entry + "/", "BlackList");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "-1");
    Command("cContactDelete=AllContacts", "BlackList");
    EXPECT_EQ(Names("BlackList"), "");
    EXPECT_EQ(Names(), "Ann&Bob&");
}

TEST_F(PhoneBookPage, FavouritesFillTheLowestFreeSlot) {
    for (int i = 0; i < 12; ++i)
        Command("cMoveToFavorites=" +
                Fields({"F" + std::to_string(i), "5" + std::to_string(i), "", "", "0", "1", "0", "0", ""}));
    EXPECT_EQ(ReadSetting({Section::Features, 144 + 11}), "F11");
    EXPECT_EQ(ReadSetting({Section::Features, 160 + 11}), "511");
    EXPECT_EQ(ReadSetting({Section::Features, 176 + 11}), "1");
    Command("cMoveToFavorites=" + Fields({"Late", "1", "", "", "0", "0", "0", "0", ""}));
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "4");

    Command("cContactDelete=3/7/", "Favorites");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["AllContactsNum"], "10");
    EXPECT_THAT(page["ContactId"], testing::StartsWith("0&1&2&4&5&6&8&"));

    // A slot's number is never taken for a contact's id.
    AddContact("Zed");
    Command(
        "cContactEdit=" + std::to_string(IdOf("Zed")) + "/" + Fields({"Renamed", "1", "", "", "0", "0", "0", "", ""}),
        "Favorites");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "-1");
    EXPECT_EQ(Names(), "Zed&");

    Command("cMoveToFavorites=" + Fields({"Late", "1", "", "", "0", "0", "0", "0", ""}));
    EXPECT_EQ(ReadSetting({Section::Features, 144 + 3}), "Late");
    EXPECT_EQ(SavedSetting({Section::Features, 144 + 3}), "Late");
}

// A full list says which it is: the contacts, the blacklist or the groups.
TEST_F(PhoneBookPage, AFullListSaysWhichListIsFull) {
    const auto entries = [](const char* element, int count, const std::string& prefix) {
        std::string file;
        for (int i = 1; i <= count; ++i) file += util::Format("<%s Name='%s%d'/>", element, prefix.c_str(), i);
        return file;
    };
    ASSERT_TRUE(util::ReplaceFile(
        kContactFile, "<Contacts>" + entries("Group", 100, "G") + entries("Contact", 999, "C") + "</Contacts>"));
    ASSERT_TRUE(util::ReplaceFile(kBlacklistFile, "<Blacklist>" + entries("Contact", 500, "B") + "</Blacklist>"));
    AddContact("Last");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "0") << "the 1,000th contact is stored";
    const struct {
        std::function<Reply()> post;
        const char* result;
    } cases[] = {
        {[&] { return AddContact("One more"); }, "2"},
        {[&] { return AddContact("One more", "100", "0", "BlackList"); }, "3"},
        {[&] { return AddGroup("One more"); }, "5"},
        {[&] { return Command("cMoveToBlackList=" + std::to_string(IdOf("Last")) + "/"); }, "3"},
    };
    for (const auto& each : cases) {
        each.post();
        EXPECT_EQ(browser.Get(kPath)["AddResult"], each.result);
    }
    EXPECT_EQ(IdOf("One more"), -1);
}

TEST_F(PhoneBookPage, ListsThePhotosOnTheCardAndRemovesOnlyPlainDownloads) {
    ASSERT_TRUE(util::MakeFolders(kContactPhotoFolder));
    for (const char* name : {"ann.jpg", "bob.PNG", "notes.txt"}) {
        ASSERT_TRUE(util::WriteFile(std::string(kContactPhotoFolder) + name, "picture"));
    }
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["PhotoList"], "ann.jpg&bob.PNG&");
    EXPECT_EQ(page["PhotoTypeList"], "0&1&");
    EXPECT_EQ(page["PhotoNum"], "2");
    EXPECT_EQ(page["CurUploadPhoto"], "Default");

    ASSERT_TRUE(util::WriteFile("/tmp/download/face.jpg", "picture"));
    Command("cProfileDelete=" + Fields({"../download/face.jpg"}) + "&cProfileDelete=/");
    EXPECT_TRUE(util::Exists("/tmp/download/face.jpg"));
    Command("cProfileDelete=" + Fields({"face.jpg"}));
    EXPECT_FALSE(util::Exists("/tmp/download/face.jpg"));
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(PhoneBookPage, ImportsOnlyAContactFile) {
    const std::string file =
        R"(<?xml version="1.0"?><Contacts><Group Name="Staff"/><Contact Name="Imported" Office="42" Group="Staff"/></Contacts>)";
    browser.Post(kPath, {{"cCurGroup", "BlackList"}, {"cCurPage", "3"}});
    EXPECT_EQ(browser.Upload(kPath, "Contacts", "book.XML", file).Result(), "1");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["ImportContact"], "1");
    EXPECT_EQ(page["CurGroup"], "AllContacts");
    EXPECT_EQ(page["ContactName"], "Imported&");
    EXPECT_EQ(page["GroupNameList"], "Staff&");
    EXPECT_THAT(bus.Take(), testing::Contains("all 0x1 35 0"));

    for (const auto& [kind, name, data] :
         {std::tuple{"Contacts", "book.csv", file},
          {"Other", "book.xml", file},
          {"Contacts", "book.xml", std::string("<Contacts><Contact/></Contacts>")},
          {"Contacts", "book.xml", std::string("not xml")},
          {"Contacts", "book.xml", std::string(R"(<Contacts><Contact Name="A"/><Contact Name="A"/></Contacts>)")}}) {
        EXPECT_EQ(browser.Upload(kPath, kind, name, data).Result(), "3") << name << " " << data;
        EXPECT_EQ(browser.Get(kPath)["ImportContact"], "3");
    }
    EXPECT_EQ(Names(), "Imported&");
    EXPECT_EQ(Shell("find /tmp -name list.xml"), "") << "no staged upload is left";

    // A file that cannot be installed for lack of room is no success, and says so; the old one stays.
    FillConfig();
    EXPECT_EQ(browser.Upload(kPath, "Contacts", "book.xml", file).Result(), "-28");
    EXPECT_EQ(Names(), "Imported&");
}

TEST_F(PhoneBookPage, ExportsTheFilesAndCsvThatASpreadsheetReadsAsText) {
    AddContact("=HYPERLINK(\"x\")", "+49 30 1");
    const Reply xml = browser.Fragment(kPath, "divExportContact");
    EXPECT_EQ(xml["ExportContact_Div"], "/download/PhoneContacts.tgz");
    EXPECT_EQ(browser.Fragment(kPath, "divExportBlackList")["ExportBlackList_Div"], "/download/PhoneBlackList.tgz");

    EXPECT_EQ(browser.Fragment(kPath, "divExportCsvContact")["ExportContact_Div"], "/download/PhoneContacts.tgz");
    EXPECT_FALSE(util::Exists("/tmp/Contact.csv"));
    const auto folder = util::Scratch::Folder();
    ASSERT_TRUE(util::UnpackArchive("/tmp/download/PhoneContacts.tgz", folder.Path()));
    const auto csv = util::ReadFile(folder / "Contact.csv");
    ASSERT_TRUE(csv);
    EXPECT_THAT(*csv, HasSubstr("\"'=HYPERLINK(\"\"x\"\")\",\"'+49 30 1\""));
}

}  // namespace
