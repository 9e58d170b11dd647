/*
 * Checks what a post, an upload or a fragment request does to the users, and what the page shows
 * afterwards. The form tests send users as "/"-separated strings built by User and Record and read
 * the outcome from AddResult, which the next Get gives once. The file tests send archives and read
 * the result from the upload's own reply. Columns come back as one string with "&" after each row;
 * edits and deletions name the ID column, not the UserId. Some tests call the store directly, for
 * data the form would not pass on unchanged.
 */
#include <algorithm>
#include <thread>

#include "framework/http/escaping.h"
#include "platform/include/cfg_access.h"
#include "platform/include/filecrypto.h"
#include "platform/include/util/text.h"
#include "platform/store/database.h"
#include "tests/support/web_test.h"

namespace {

using UsersPage = WebTest;
constexpr const char* kPath = "id=130&id=18";

// A user as the page's script posts it: each field escaped on its own, and the "/" between them plain.
std::string Record(const std::vector<std::string>& fields) {
    std::string record;
    for (const std::string& field : fields) record += fcgiCom::TransForShow(field) + "/";
    return record;
}

// The fields are, in order, UserId, name, card identity, PINs, cards, web relay, floor and
// schedule relays, as the columns in the first test show. PINs and cards need a ";" after each
// code, the last one included.
std::string User(const std::string& userId, const std::string& name, const std::string& pins = "",
                 const std::string& cards = "") {
    return Record({userId, name, "0", pins, cards, "1", "3", "1001-12;"});
}

class Users : public UsersPage {
protected:
    // Sends the value as it stands, so the caller does the escaping, and a value may run on into
    // further fields: "...&cUserAdd=..." puts a second add into the same body.
    Reply Post(const std::string& name, const std::string& value) {
        return browser.PostBody(kPath, "Operation=Submit&" + name + "=" + value);
    }

    void AddUsers(int count) {
        for (int i = 1; i <= count; ++i) ASSERT_EQ(Post("cUserAdd", User(std::to_string(i), "u")).Result(), "0");
    }

    // Each call loads the page and so uses up a pending AddResult. Take the ids before the post
    // whose result is to be checked.
    std::string Ids() { return browser.Get(kPath)["ID"]; }
};

TEST_F(Users, AddsShowsFindsEditsAndDeletes) {
    const std::string name = "Tom & Jerry O'Neil #1";
    Post("cUserAdd", User("7", name, "1234;5678;", "A1B2;"));
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["AddResult"], "1");
    EXPECT_EQ(page["TotalNum"], "1");
    EXPECT_EQ(page["UserId"], "7&");
    EXPECT_EQ(page["UserName"], "Tom `B Jerry O'Neil #1&") << "an & would split the column";
    EXPECT_EQ(page["PIN"], "1234;5678&");
    EXPECT_EQ(page["RFCard"], "A1B2&");
    EXPECT_EQ(page["CardIdentity"], "0&");
    EXPECT_EQ(page["UserType"], "-1&");
    EXPECT_EQ(page["WebRelay"], "1&");
    EXPECT_EQ(page["FloorNum"], "3&");
    EXPECT_EQ(page["ScheduleRelay"], "1001-12;&");
    EXPECT_EQ(page["RecommendUserId"], "8");
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "0") << "a result is shown once";

    // A part of the name is enough, in any case, and the apostrophe and the # must reach the
    // search as plain text.
    browser.Post(kPath, {{"cUserSearchWord", "o'neil #"}});
    EXPECT_EQ(browser.Get(kPath)["UserSearchWord"], "o'neil #");
    EXPECT_EQ(browser.Get(kPath)["TotalNum"], "1");
    browser.Post(kPath, {{"cUserSearchWord", "5678"}, {"cUserSearchType", "2"}});
    EXPECT_EQ(browser.Get(kPath)["TotalNum"], "1");
    browser.Post(kPath, {{"cUserSearchWord", "%"}});
    EXPECT_EQ(browser.Get(kPath)["TotalNum"], "0") << "% is no wildcard";
    browser.Post(kPath, {{"cUserSearchCancel", "1"}});
    EXPECT_EQ(browser.Get(kPath)["UserSearchType"], "-2");

    // With a single user the column is its id and an "&", which is cut off. An edit names that id
    // first and then carries a full set of fields, so the one PIN posted replaces both old ones.
    const std::string id = Ids().substr(0, Ids().size() - 1);
    Post("cUserEdit", id + "/" + User("7", "Tom", "1234;"));
    page = browser.Get(kPath);
    EXPECT_EQ(page["AddResult"], "2") << "a user keeps its own UserId";
    EXPECT_EQ(page["PIN"], "1234&");

    Post("cUserDel", id + "/");
    EXPECT_EQ(browser.Get(kPath)["TotalNum"], "0");
}

TEST_F(Users, RefusesAUserIdOrACodeOfAnotherUser) {
    Post("cUserAdd", User("1", "first", "1111;", "C1;"));
    // The rest of a refused post is not applied.
    Post("cUserAdd", User("1", "again") + "&cUserAdd=" + User("2", "second"));
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "-3");
    EXPECT_EQ(browser.Get(kPath)["TotalNum"], "1");

    // The first two cases run into the PIN and the card of user 1 and get a code each. The last
    // has to succeed, because it stores user 2, whose UserId the edit below then collides with.
    const struct {
        std::string pins, cards, result;
    } cases[] = {{"1111;", "", "-2"}, {"", "C1;", "-6"}, {"2222;", "C2;", "1"}};
    for (const auto& each : cases) {
        Post("cUserAdd", User("2", "second", each.pins, each.cards));
        EXPECT_EQ(browser.Get(kPath)["AddResult"], each.result) << each.pins << each.cards;
    }
    const std::string firstId = Ids().substr(0, Ids().find('&'));
    Post("cUserEdit", firstId + "/" + User("2", "first"));
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "-3");
}

TEST_F(Users, KeepsCardsInCapitalsAndFindsThemInAnyCase) {
    Post("cUserAdd", User("1", "first", "12ab;", "00c0ffee;"));
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["RFCard"], "00C0FFEE&") << "as the reader gives it";
    EXPECT_EQ(page["PIN"], "12ab&");

    // A card stored in small letters before cards were kept in capitals.
    USER_KEY_T card{};
    util::CopyText(card.code, "beef01");
    USER_DATA_T earlier{};
    util::CopyText(earlier.userId, "2");
    // The user only points to card, which therefore has to live until the store has been called.
    // Going through the form would have turned the letters into capitals.
    earlier.cards = &card;
    ASSERT_EQ(cfg_add_doorusers(&earlier, 1), 0);
    EXPECT_EQ(browser.Get(kPath)["RFCard"], "00C0FFEE&BEEF01&") << "and read as the reader gives it";

    // Both cards count as taken in either spelling, also the one that was stored in small letters,
    // so user 3 is never added.
    for (const char* cards : {"00C0FFEE;", "00c0ffee;", "BEEF01;", "Beef01;"}) {
        Post("cUserAdd", User("3", "third", "", cards));
        EXPECT_EQ(browser.Get(kPath)["AddResult"], "-6") << cards;
    }
    const std::string firstId = Ids().substr(0, Ids().find('&'));
    Post("cUserEdit", firstId + "/" + User("1", "first", "", "00c0FFEE;"));
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "2") << "a user keeps its own card";
    browser.Post(kPath, {{"cUserSearchWord", "c0ffee"}, {"cUserSearchType", "3"}});
    EXPECT_EQ(browser.Get(kPath)["UserId"], "1&");
}

TEST_F(Users, TakesAUserStringApart) {
    const struct {
        std::string posted, pins, cards, schedule;
    } cases[] = {
        {"u1/n/5/1;2;/9;/1/f/s/", "1;2&", "9&", "s&"},
        {"u2/n/5/1;2;/9;/1/f/s", "1;2&", "9&", "&"},  // without its last "/"
        {"u3/n/5/;;1//1/f/s/", "&", "&", "s&"},       // a last code without its ";" is dropped
        {"u4/n/5/;3;;4;/;8;/1/f/s/", "3;4&", "8&", "s&"},
    };
    // The users are deleted before each case because the first two post the same codes, which
    // would clash, and because each column is expected to hold one row. The card identity 5 shows
    // only where there is a card; the third case has none and gives -1. Empty codes are passed
    // over, so ";3;;4;" yields 3 and 4.
    for (const auto& each : cases) {
        Post("cUserDelAll", "1");
        Post("cUserAdd", each.posted);
        const Reply page = browser.Get(kPath);
        EXPECT_EQ(page["PIN"], each.pins) << each.posted;
        EXPECT_EQ(page["RFCard"], each.cards) << each.posted;
        EXPECT_EQ(page["CardIdentity"], each.cards == "&" ? "-1&" : "5&") << each.posted;
        EXPECT_EQ(page["ScheduleRelay"], each.schedule) << each.posted;
    }

    // numericUserId is set only if the whole UserId is a number that fits: "012" gives 12, while a
    // trailing letter or a value beyond 64 bits gives 0, not the leading digits or the nearest
    // limit. The largest signed 64-bit value still fits.
    for (const auto& [userId, number] : std::vector<std::pair<std::string, long long>>{
             {"012", 12}, {"12a", 0}, {"99999999999999999999999", 0}, {"9223372036854775807", INT64_MAX}}) {
        Post("cUserAdd", User(userId, "n"));
        USER_DATA_T* user = cfg_get_userdata_by_perid(userId.c_str());
        ASSERT_NE(user, nullptr) << userId;
        EXPECT_EQ(user->numericUserId, number) << userId;
        cfg_destroy_user_list(user);
    }
}

TEST_F(Users, PagesAndFitsThePageAfterADeletion) {
    // Here pages count from 1 and hold ten users: 21 make three pages, the last with one row.
    AddUsers(21);
    EXPECT_EQ(browser.Get(kPath)["TotalPage"], "3");
    // Page 3 is chosen again in each round, so that a rejected value is seen to leave the choice
    // alone and not to reset it.
    for (const char* rejected : {"0", "-1", "4", "x"}) {
        browser.Post(kPath, {{"cCurPage", "3"}});
        browser.Post(kPath, {{"cCurPage", rejected}});
        EXPECT_EQ(browser.Get(kPath)["CurPage"], "3") << rejected;
    }
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["CurPageNum"], "1");
    // Deleting the only row of page 3 leaves 20 users on two pages, so the choice has to move to
    // page 2 or the page would be empty.
    Post("cUserDel", page["ID"].substr(0, page["ID"].size() - 1) + "/");
    page = browser.Get(kPath);
    EXPECT_EQ(page["CurPage"], "2");
    EXPECT_EQ(page["CurPageNum"], "10");

    // Any number of ids at once.
    USER_DATA_T* all = cfg_search_user(nullptr, -2, 0, 100);
    std::string ids;
    // The ids come from the store because the page lists just ten at a time, and 20 users are
    // left. The list may be released only after this loop.
    for (const USER_DATA_T* user = all; user != nullptr; user = user->next) ids += std::to_string(user->id) + "/";
    cfg_destroy_user_list(all);
    Post("cUserDel", ids);
    page = browser.Get(kPath);
    EXPECT_EQ(page["TotalNum"], "0");
    EXPECT_EQ(page["TotalPage"], "1");
    EXPECT_EQ(page["CurPage"], "1");
    EXPECT_EQ(page["ID"], "");
}

// However many users a post adds, the store writes once, as for an import: not once for each.
TEST_F(Users, APostOfManyAddsIsOneWrite) {
    Post("cUserAdd", User("1", "first", "1111;"));
    std::string body = "Operation=Submit";
    // User 30 asks for the PIN of user 1 and is refused, but unlike a taken UserId this does not
    // end the post: 31 to 50 are still added. That makes 1 + 49 - 1 = 49 users.
    for (int i = 2; i <= 50; ++i) body += "&cUserAdd=" + User(std::to_string(i), "u", i == 30 ? "1111;" : "");
    const auto lock = store::LockConnection();
    const auto before = store::FinishedWrites();
    browser.PostBody(kPath, body);
    EXPECT_EQ(store::FinishedWrites(), *before + 1);
    EXPECT_EQ(cfg_get_user_count(nullptr, -2), 49) << "all but the one whose PIN was taken";
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "1") << "that of the last add";
}

// Two people at the users page at once: each is told what became of its own add, and looks at its own search and page.
TEST_F(Users, EachBrowserIsToldItsOwnResultAndSeesItsOwnChoices) {
    Post("cUserAdd", User("1", "first", "1111;"));
    Browser other;
    other.address = "192.0.2.51";
    other.LogIn();
    Post("cUserAdd", User("2", "second", "1111;"));
    other.PostBody(kPath, "Operation=Submit&cUserAdd=" + User("3", "third"));
    EXPECT_EQ(browser.Get(kPath)["AddResult"], "-2") << "the PIN was another user's";
    EXPECT_EQ(other.Get(kPath)["AddResult"], "1");

    // Users 1 and 3 and these ten make 12, on two pages. Of puts a space after each value, so " 12
    // 2 " starts with an empty search word: the first browser's search has not reached the second.
    for (int i = 10; i < 20; ++i) Post("cUserAdd", User(std::to_string(i), "u"));
    other.Post(kPath, {{"cCurPage", "2"}});
    browser.Post(kPath, {{"cUserSearchWord", "third"}});
    EXPECT_EQ(browser.Get(kPath).Of({"UserId", "CurPage"}), "3& 1 ");
    EXPECT_EQ(other.Get(kPath).Of({"UserSearchWord", "TotalNum", "CurPage"}), " 12 2 ");

    // A deletion fits the other browser's page too.
    browser.Post(kPath, {{"cUserSearchCancel", "1"}});
    const std::string shown = browser.Get(kPath)["ID"];
    const auto ids = util::Split(shown, '&');
    // Two of the 12 users go, which leaves a single page. The other browser had chosen page 2 and
    // is moved to 1 although it posted nothing itself.
    Post("cUserDel", std::string(ids[0]) + "/" + std::string(ids[1]) + "/");
    EXPECT_EQ(other.Get(kPath).Of({"TotalPage", "CurPage"}), "1 1 ");

    // A browser that logs in again starts afresh.
    other.Post(kPath, {{"cUserSearchWord", "u"}});
    other.LogIn();
    EXPECT_EQ(other.Get(kPath)["UserSearchWord"], "");
}

TEST_F(Users, StoresTheKeyDecodedAndLogsNoSecret) {
    // The key holds characters that mean something in a form body or in the page's own escapes, so
    // that a decoding step left out or done twice could show in the stored value.
    const std::string key = "k+y/= &`";
    Post("cAESKey", fcgiCom::TransForShow(Base64(key)) + "&cUserAdd=" + User("1", "n", "4321;", "CAFE;"));
    EXPECT_EQ(SavedSetting({Section::Door, 255}), key);
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0"));
    EXPECT_FALSE(browser.Get(kPath).Has("AESKey"));
    // One body with two fields. The word is searched among the PINs, which makes it a secret too,
    // and it must stay out of the log.
    Post("cUserSearchWord", "8642&cUserSearchType=2");
    EXPECT_EQ(browser.Get(kPath)["UserSearchWord"], "8642");
    for (const std::string& secret :
         {key, Base64(key), std::string("4321"), std::string("CAFE"), std::string("8642")}) {
        EXPECT_THAT(Log(), Not(HasSubstr(secret)));
    }
    Post("cUserDelAll", "1");
    EXPECT_THAT(bus.Take(), IsEmpty()) << "the store's own changes are not broadcast";
}

class UserFiles : public Users {
protected:
    // Unpacked, decrypted or exported files outside the download folder.
    static std::string LeftBehind() {
        // The download folder is skipped. The parentheses are needed to make -type f and -print
        // apply to both name patterns.
        return Shell("find /tmp -path /tmp/download -prune -o -type f \\( -name '*.xml' -o -name '*.tgz' \\) -print");
    }

    static std::string Exported(const Reply& reply) {
        EXPECT_EQ(reply["ExportUserData_Div"], "/download/UserData.tgz");
        return util::ReadFile("/tmp/download/UserData.tgz").value_or("");
    }
};

TEST_F(UserFiles, ExportDeleteAllAndImportGiveTheSameUsersBack) {
    Post("cUserAdd", User("7", "Tom & Jerry O'Neil #1", "1234;5678;", "A1B2;"));
    ASSERT_EQ(cfg_import_schedule_xml("/dev/null"), -1);
    util::WriteFile("/tmp/s.xml",
                    R"(<Schedules><Schedule ID="1001" Name="Office" Days="12345" Time="08:00-18:00"/></Schedules>)");
    ASSERT_EQ(cfg_import_schedule_xml("/tmp/s.xml"), 0);
    // This has to go before the end of the test, or LeftBehind would report the test's own file.
    util::Remove("/tmp/s.xml");
    const Reply before = browser.Get(kPath);
    const std::string archive = Exported(browser.Fragment(kPath, "divExportUserData"));

    // Users and schedules are both cleared, so that what the page shows after the upload can come
    // only from the archive. The ID column is not among those compared.
    Post("cUserDelAll", "1");
    cfg_clear_schedule(-1);
    EXPECT_EQ(browser.Upload(kPath, "UserData", "users.TGZ", archive).Result(), "1");
    const Reply after = browser.Get(kPath);
    EXPECT_EQ(after["ImportUserDataResult"], "1");
    for (const char* key : {"UserId", "UserName", "PIN", "RFCard", "FloorNum", "WebRelay", "ScheduleRelay",
                            "ScheduleNameList", "ScheduleDisplayIDList", "RecommendUserId"}) {
        EXPECT_EQ(after[key], before[key]) << key;
    }
    EXPECT_EQ(LeftBehind(), "");
}

TEST_F(UserFiles, RefusesWrongBrokenAndHostileFilesAndChangesNothing) {
    Post("cUserAdd", User("7", "kept", "2468;", "cd;"));
    // The first two cases send this good archive with a wrong kind and a wrong file name. It is
    // accepted after the loop, so the refusals cannot be due to its content.
    const std::string good = MakeArchive({{"UserData/User.xml", "<Users><User UserID='8' Name='new'/></Users>"}});
    const struct {
        std::string kind, name, data, result;
    } cases[] = {
        {"RFkey", "u.tgz", good, "-1"},
        {"UserData", "u.zip", good, "-1"},
        {"UserData", "u.tgz", "not an archive", "-1"},
        {"UserData", "u.tgz", MakeArchive({{"UserData/../User.xml", "<Users/>"}}), "-1"},
        {"UserData", "u.tgz", MakeArchive({{"UserData/.User.xml", "<Users/>"}}), "-4"},
        {"UserData", "u.tgz", MakeArchive({{"UserData/User.xml", "<Users><User Name='no id'/></Users>"}}), "-1"},
        {"UserData", "u.tgz",
         MakeArchive({{"UserData/User.xml", "<Users><User UserID='8'/><User UserID='8'/></Users>"}}), "-1"},
        // A clash of codes, within the file or with another user, is told as one, of PINs or of cards.
        {"UserData", "u.tgz",
         MakeArchive({{"UserData/User.xml",
                       "<Users><User UserID='8'><PIN Code='1'/></User><User UserID='9'>"
                       "<PIN Code='1'/></User></Users>"}}),
         "-6"},
        {"UserData", "u.tgz",
         MakeArchive({{"UserData/User.xml", "<Users><User UserID='8'><PIN Code='2468'/></User></Users>"}}), "-6"},
        {"UserData", "u.tgz",
         MakeArchive({{"UserData/User.xml",
                       "<Users><User UserID='8'><Card Code='ab'/></User><User UserID='9'>"
                       "<Card Code='AB'/></User></Users>"}}),
         "-7"},
        {"UserData", "u.tgz",
         MakeArchive({{"UserData/User.xml", "<Users><User UserID='8'><Card Code='CD'/></User></Users>"}}), "-7"},
    };
    // The codes are not those of the form: here -6 is a clash of PINs and -7 one of cards, while
    // AddResult uses -2 and -6. The kept user must stay the only one, so no user of a refused file
    // may remain, not even one listed before the clash.
    for (const auto& each : cases) {
        EXPECT_EQ(browser.Upload(kPath, each.kind, each.name, each.data).Result(), each.result) << each.name;
        EXPECT_EQ(browser.Get(kPath)["UserName"], "kept&") << each.name;
    }
    EXPECT_EQ(browser.Upload(kPath, "UserData", "u.tgz", good).Result(), "1");
    EXPECT_EQ(browser.Get(kPath)["TotalNum"], "2");

    const std::string small =
        MakeArchive({{"UserData/User.xml", "<Users><User UserID='9'><Card Code='ef01'/></User></Users>"}});
    EXPECT_EQ(browser.Upload(kPath, "UserData", "u.tgz", small).Result(), "1");
    // User 8 came without a card, which gives the empty row between CD and EF01.
    EXPECT_EQ(browser.Get(kPath)["RFCard"], "CD&&EF01&") << "a file's cards are kept in capitals too";
}

// The page lists a user's codes with ";" between them, and its editor with ",": a code that held either would come back
// from the next edit as two, each of which opens the door.
TEST_F(UserFiles, ACodeThatHoldsASeparatorIsRefusedFromAFileAndFromTheForm) {
    Post("cUserAdd", User("7", "kept", "1234;", "CD;"));
    const Reply before = browser.Get(kPath);
    for (const char* code :
         {"<PIN Code='56;78'/>", "<PIN Code='56,78'/>", "<Card Code='ef,01'/>", "<Card Code='ef;01'/>"}) {
        const std::string file = "<Users><User UserID='8' Name='new'>" + std::string(code) + "</User></Users>";
        EXPECT_EQ(browser.Upload(kPath, "UserData", "u.tgz", MakeArchive({{"UserData/User.xml", file}})).Result(), "-1")
            << code;
        EXPECT_EQ(browser.Get(kPath)["UserName"], "kept&") << code;
    }

    const std::string id = before["ID"].substr(0, before["ID"].find('&'));
    // These cases use just the comma, because a ";" within a posted code would end it and make two
    // codes; for the ";" the store is called directly below. The edits also change the name, which
    // shows that a refused edit applies nothing. An add is answered with -1, an edit with -5.
    const struct {
        std::string name, value, result;
    } posts[] = {
        {"cUserAdd", User("8", "new", "56,78;"), "-1"},
        {"cUserAdd", User("8", "new", "", "EF,01;"), "-1"},
        {"cUserEdit", id + "/" + User("7", "renamed", "12,34;", "CD;"), "-5"},
        {"cUserEdit", id + "/" + User("7", "renamed", "1234;", "CD,EF;"), "-5"},
    };
    for (const auto& post : posts) {
        Post(post.name, post.value);
        const Reply after = browser.Get(kPath);
        EXPECT_EQ(after["AddResult"], post.result) << post.value;
        for (const char* key : {"TotalNum", "UserName", "PIN", "RFCard"}) EXPECT_EQ(after[key], before[key]) << key;
    }
    USER_DATA_T failed{};
    util::CopyText(failed.userId, "9");
    USER_KEY_T pin{};
    util::CopyText(pin.code, "5;6");
    failed.pins = &pin;
    EXPECT_EQ(cfg_add_doorusers(&failed, 1), -1) << "nor does the store take one";
}

TEST_F(UserFiles, AnArchiveBringsItsSchedulesOnlyWithItsUsers) {
    Post("cUserAdd", User("7", "kept", "", "cd;"));
    const std::string schedules =
        R"(<Schedules><Schedule ID="1001" Name="Office" Days="12345" Time="08:00-18:00"/></Schedules>)";
    const auto archive = [&](const std::string& users) {
        return MakeArchive({{"UserData/Schedule.xml", schedules}, {"UserData/User.xml", users}});
    };
    // The new user's card is that of user 7 in capitals, so the archive fails because of its users
    // although its schedules are in order.
    const std::string clashing =
        "<Users><User UserID='8' Name='new' ScheduleRelay='1001-1;'><Card Code='CD'/></User></Users>";
    EXPECT_EQ(browser.Upload(kPath, "UserData", "u.tgz", archive(clashing)).Result(), "-7");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["ScheduleNameList"], "") << "no schedule without its users";
    EXPECT_EQ(page["UserName"], "kept&");

    EXPECT_EQ(
        browser.Upload(kPath, "UserData", "u.tgz", archive("<Users><User UserID='8' Name='new'/></Users>")).Result(),
        "1");
    page = browser.Get(kPath);
    EXPECT_EQ(page["ScheduleNameList"], "Office&");
    EXPECT_EQ(page["UserName"], "kept&new&");
}

TEST_F(UserFiles, DecryptsWithTheStoredKey) {
    util::WriteFile("/tmp/plain", "<Users><User UserID='5' Name='secret'/></Users>");
    ASSERT_EQ(AesEncryptFile("the key", "/tmp/encrypted", "/tmp/plain", 256), 0);
    const std::string archive = MakeArchive({{"UserData/User.xml", *util::ReadFile("/tmp/encrypted")}});
    util::Remove("/tmp/plain");
    util::Remove("/tmp/encrypted");

    // An encrypted file with no key set (-3) is told apart from one that the stored key does not
    // open (-1).
    EXPECT_EQ(browser.Upload(kPath, "UserData", "u.tgz", archive).Result(), "-3");
    WriteNumber({Section::Door, 255}, 0);
    WriteSetting({Section::Door, 255}, "a wrong key");
    EXPECT_EQ(browser.Upload(kPath, "UserData", "u.tgz", archive).Result(), "-1");
    EXPECT_EQ(browser.Get(kPath)["TotalNum"], "0");
    WriteSetting({Section::Door, 255}, "the key");
    EXPECT_EQ(browser.Upload(kPath, "UserData", "u.tgz", archive).Result(), "1");
    EXPECT_EQ(browser.Get(kPath)["UserName"], "secret&");
    EXPECT_EQ(LeftBehind(), "");
}

TEST_F(UsersPage, LearnsACardWithinTwoSeconds) {
    // A card that arrives before the page asks for one must be dropped, or the request below would
    // return it.
    Receive(Message::CardLearned, 0, "too early");
    // The request waits for a card, so the card has to come from a second thread. Setting 250
    // turns 1 once the page is waiting; sending before that would repeat the early card above. Of
    // the 40 digits sent, the page gives 31.
    std::jthread reader([] {
        Eventually([] { return ReadNumber({Section::Door, 250}) == 1; });
        Receive(Message::CardLearned, 0, std::string(40, '7'));
    });
    EXPECT_EQ(browser.Fragment(kPath, "divObtainRF")["ObtainRF_Div"], std::string(31, '7'));
    reader.join();
    EXPECT_EQ(SavedSetting({Section::Door, 250}), "0");

    // With no card sent the answer is empty, and setting 250 must still go back to 0 to end the
    // waiting.
    EXPECT_EQ(browser.Fragment(kPath, "divObtainRF")["ObtainRF_Div"], "");
    EXPECT_EQ(ReadNumber({Section::Door, 250}), 0);
}

TEST_F(UsersPage, ShowsTheAdminCard) {
    EXPECT_EQ(browser.Fragment(kPath, "divAdminCardActive")["AdminCardActive_Div"], "0");
    Receive(Message::AdminCardChanged, 1);
    EXPECT_EQ(browser.Fragment(kPath, "divAdminCardActive")["AdminCardActive_Div"], "1");
}

TEST_F(UsersPage, ListsTheFirstHundredSchedulesAndGivesEveryOneAsAFragment) {
    std::string file = "<Schedules>";
    // 1001 to 1120 are 120 schedules, 20 more than the page lists. Each name holds an "&" that has
    // to come back as `B: as each entry ends in "&", plain ones in the names would make the count
    // 240.
    for (int number = 1001; number <= 1120; ++number) {
        file += "<Schedule ID='" + std::to_string(number) + "' Name='s&" + std::to_string(number) +
                "' Days='12345' Time='08:00-18:00'/>";
    }
    util::WriteFile("/tmp/s.xml", file + "</Schedules>");
    ASSERT_EQ(cfg_import_schedule_xml("/tmp/s.xml"), 0);
    util::Remove("/tmp/s.xml");

    const Reply page = browser.Get(kPath);
    const Reply all = browser.Fragment(kPath, "divAllSchedules");
    const std::string numbers = all["AllScheduleDisplayIDList_Div"];
    const std::string names = all["AllScheduleNameList_Div"];
    EXPECT_EQ(std::ranges::count(page["ScheduleDisplayIDList"], '&'), 100);
    EXPECT_EQ(std::ranges::count(numbers, '&'), 120);
    EXPECT_EQ(std::ranges::count(names, '&'), 120) << "each name's & is escaped";
    EXPECT_TRUE(numbers.starts_with(page["ScheduleDisplayIDList"])) << "in the page's order";
    EXPECT_TRUE(numbers.ends_with("&1119&1120&")) << numbers;
    EXPECT_TRUE(names.starts_with(page["ScheduleNameList"]));
    EXPECT_TRUE(names.ends_with("&s`B1120&")) << names;
}

TEST_F(UsersPage, TheReaderHandsOverALearnedCardAndElseLogsIt) {
    StartProcess("phone");
    Shell("/app/bin/world card 4711");
    EXPECT_TRUE(Eventually([] {
        // Eventually may call this several times, and each call fetches a list that has to be
        // released. The result is worked out first, because it reads from that list.
        DOOR_HISTORY_DATA_T* history = cfg_get_ic_history_list();
        // Refused as an unknown card.
        const bool logged = history != nullptr && std::string_view(history->keyCode) == "4711" && history->status == -1;
        cfg_destory_history_list(history);
        return logged;
    }));

    // Now the page is waiting, so the card goes there. It is handled as text: the leading 0 of
    // 0815 is kept.
    std::jthread holder([] {
        Eventually([] { return ReadNumber({Section::Door, 250}) == 1; });
        Shell("/app/bin/world card 0815");
    });
    EXPECT_EQ(browser.Fragment(kPath, "divObtainRF")["ObtainRF_Div"], "0815");
}

}  // namespace
