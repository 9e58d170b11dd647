// How the door access pages grow with their lists: a page of 10,000 users should cost little more than one of 10, and
// a list file that has not changed is not parsed again. Prints its figures as rows for bench/run: what, figure, aim.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/include/cfg_access.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kUsers = "id=130&id=18";
constexpr const char* kCards = "id=130&id=19";
constexpr const char* kBook = "id=5&id=1";
constexpr int kRounds = 50;

void Row(const std::string& what, double ratio, const char* aim) {
    std::printf("row\t%s\t%.2fx\t%s\n", what.c_str(), ratio, aim);
}

void WriteUserFile(int count) {
    std::string file = "<Users>";
    for (int i = 1; i <= count; ++i) {
        file += "<User UserID='" + std::to_string(i) + "' Name='User " + std::to_string(i) + "'><PIN Code='" +
                std::to_string(100000 + i) + "'/><Card Code='C" + std::to_string(i) + "' Identity='0'/></User>";
    }
    util::WriteFile("/tmp/users.xml", file + "</Users>");
}

void HaveUsers(int count) {
    WriteUserFile(count);
    cfg_clear_user(-1);
    ASSERT_EQ(cfg_import_user_xml("/tmp/users.xml"), 0);
}

class AccessBench : public WebTest {
protected:
    AccessBench() {
        // What a device logs, not what a test does.
        rl_log_reset_level(RL_ERR);
    }

    // Microseconds for one page view after the posts.
    double View(const char* path, const std::vector<Pair>& posts = {}) {
        if (!posts.empty()) browser.Post(path, posts);
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round) browser.Get(path);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
    }
};

TEST_F(AccessBench, UsersPage) {
    HaveUsers(10);
    const double few = View(kUsers);
    HaveUsers(10000);
    const double first = View(kUsers, {{"cCurPage", "1"}});
    const double last = View(kUsers, {{"cCurPage", "1000"}});
    const double search = View(kUsers, {{"cUserSearchWord", "User 9999"}});
    const double searchPin = View(kUsers, {{"cUserSearchWord", "109999"}, {"cUserSearchType", "2"}});
    Row("Users page of 10,000 users against one of 10, the first page", first / few, "at most 2x");
    Row("  the last page", last / few, "at most 20x");
    Row("  a search by name", search / few, "at most 20x");
    Row("  a search by PIN", searchPin / few, "at most 20x");
}

// A post may hold many adds, which must cost no more than an import of as many users.
TEST_F(AccessBench, ManyAddsInOnePost) {
    constexpr int kAdds = 10000;
    std::string body = "Operation=Submit";
    for (int i = 1; i <= kAdds; ++i) {
        body += "&cUserAdd=" + std::to_string(i) + "/User " + std::to_string(i) + "/0/" + std::to_string(100000 + i) +
                ";/C" + std::to_string(i) + ";/1/1/1001-12;/";
    }
    cfg_clear_user(-1);
    auto start = std::chrono::steady_clock::now();
    browser.PostBody(kUsers, body);
    const auto posted = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(cfg_get_user_count(nullptr, -2), kAdds);

    WriteUserFile(kAdds);
    cfg_clear_user(-1);
    start = std::chrono::steady_clock::now();
    ASSERT_EQ(cfg_import_user_xml("/tmp/users.xml"), 0);
    const auto imported = std::chrono::steady_clock::now() - start;
    Row("A post of 10,000 user adds against an import of 10,000 users",
        std::chrono::duration<double>(posted) / imported, "at most 3x");
}

// The same for the phone book: a post of as many contact adds as it holds, against an upload of those contacts.
TEST_F(AccessBench, ManyContactAddsInOnePost) {
    constexpr int kAdds = 1000;
    std::string body = "Operation=Submit&cCurGroup=AllContacts";
    std::string file = "<Contacts>";
    for (int i = 1; i <= kAdds; ++i) {
        const std::string name = "Resident " + std::to_string(i);
        body += "&cContactAdd=Resident`D" + std::to_string(i) + "/" + std::to_string(1000 + i) + "///0/0/0/0//";
        file += "<Contact Name='" + name + "' Office='" + std::to_string(1000 + i) + "'/>";
    }
    auto start = std::chrono::steady_clock::now();
    browser.PostBody(kBook, body);
    const auto posted = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(browser.Get(kBook)["AllContactsNum"], std::to_string(kAdds));

    start = std::chrono::steady_clock::now();
    ASSERT_EQ(browser.Upload(kBook, "Contacts", "book.xml", file + "</Contacts>").Result(), "1");
    const auto uploaded = std::chrono::steady_clock::now() - start;
    Row("A post of 1,000 contact adds against an upload of 1,000 contacts",
        std::chrono::duration<double>(posted) / uploaded, "at most 10x");
}

TEST_F(AccessBench, CardKeysPage) {
    std::string file = "<ICKeys>";
    for (int i = 1; i <= 5000; ++i) {
        file += "<Key ID='" + std::to_string(i) + "' Name='Key " + std::to_string(i) + "' Code='" +
                std::to_string(900000 + i) + "' Days='12345' Start='08:00' End='18:00'/>";
    }
    util::ReplaceFile(kCardKeyFile, file + "</ICKeys>");
    auto start = std::chrono::steady_clock::now();
    browser.Get(kCards);
    const double parsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double unchanged = View(kCards);
    util::ReplaceFile(kCardKeyFile, file + "</ICKeys>");
    start = std::chrono::steady_clock::now();
    browser.Get(kCards);
    const double changed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    Row("Cards page of 5,000 keys, an unchanged file against a changed one", unchanged / std::min(parsed, changed),
        "below 0.5x: no parse");
}

}  // namespace
