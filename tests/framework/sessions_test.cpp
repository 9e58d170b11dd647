// Finding sessions.
#include <atomic>
#include <functional>
#include <vector>

#include "framework/sessions/session_manager.h"
#include "tests/support/web_test.h"

namespace {

// The memory of a guess, and how often memcmp has been handed a part of it.
std::atomic<const char*> g_watchedStart = nullptr;
std::atomic<const char*> g_watchedEnd = nullptr;
std::atomic<int> g_comparisons = 0;

bool IsWatched(const void* bytes) {
    const std::less_equal<const void*> atMost;
    return g_watchedStart != nullptr && atMost(g_watchedStart.load(), bytes) && !atMost(g_watchedEnd.load(), bytes);
}

}  // namespace

// The address sanitizer, which the tests run under, calls it after every memcmp.
extern "C" void __sanitizer_weak_hook_memcmp(void* /*caller*/, const void* a, const void* b, size_t /*size*/,
                                             int /*result*/) {
    if (IsWatched(a) || IsWatched(b)) ++g_comparisons;
}

namespace {

using Sessions = WebTest;

// A byte by byte comparison stops at the first byte that differs, and so takes longer for a better guess.
TEST_F(Sessions, AGuessIsNeverComparedWithAStoredId) {
    CHttpSessionManager& sessions = *CHttpSessionManager::GetInstance();
    const std::string id = sessions.CurSessionId();
    ASSERT_EQ(id.size(), 16U);
    std::string guess = id;
    guess.back() = guess.back() == 'a' ? 'b' : 'a';

    g_watchedStart = guess.data();
    g_watchedEnd = guess.data() + guess.size();
    const std::string other = guess;
    EXPECT_EQ(other.compare(guess), 0) << "the hook must see comparisons";
    EXPECT_GT(g_comparisons.exchange(0), 0);
    EXPECT_EQ(sessions.FindSession(guess), nullptr);
    EXPECT_FALSE(sessions.IsLoggedIn(guess));
    EXPECT_EQ(g_comparisons.load(), 0);
    g_watchedStart = nullptr;

    EXPECT_EQ(sessions.FindSession(id)->GetIDStr(), id);
    EXPECT_TRUE(sessions.IsLoggedIn(id));
    EXPECT_EQ(sessions.FindSession(""), nullptr);
    sessions.ClearCurSession();
    EXPECT_FALSE(sessions.IsLoggedIn(id));
}

}  // namespace

namespace {

// The session of the request that logs in is in use, and so is never the one replaced, however idle.
TEST_F(Sessions, ALogInBeyondTheLimitReplacesTheSessionIdleLongest) {
    constexpr size_t kMost = CHttpSessionManager::kMostSessions;
    std::vector<Browser> others(kMost - 1);
    for (Browser& other : others) ASSERT_FALSE(other.LogIn().IsLoginPage());
    EXPECT_FALSE(browser.Get("id=1").IsLoginPage()) << "the one idle longest until now";

    Browser last;
    EXPECT_FALSE(last.LogIn().IsLoginPage());
    EXPECT_TRUE(others[0].Get("id=1").IsLoginPage()) << "replaced";
    EXPECT_FALSE(others[1].Get("id=1").IsLoginPage());
    EXPECT_FALSE(browser.Get("id=1").IsLoginPage());

    // others[2] is now idle longest, and logs in again, its cookie still sent along.
    Browser again = others[2];
    again.cookies += "; UserName=admin; Password=" + MD5Encrypt(Browser::kFirstPassword);
    const Reply loggedIn = again.Post("id=8", {}, "CreateSession");
    ASSERT_TRUE(loggedIn.Has("SessionIdNow"));
    again.cookies = SessionCookie(loggedIn);
    EXPECT_FALSE(others[2].Get("id=1").IsLoginPage()) << "in use while the log-in replaced one";
    EXPECT_TRUE(others[3].Get("id=1").IsLoginPage());
    for (Browser* kept : {&last, &again, &others.back()}) EXPECT_FALSE(kept->Get("id=1").IsLoginPage());
}

}  // namespace

namespace {

// A flood of log-ins of one account gives up that account's own sessions, however idle another's are.
TEST_F(Sessions, OneAccountsLogInsNeverEndAnothersSession) {
    constexpr size_t kHalf = CHttpSessionManager::kMostSessions / 2;
    WriteSetting(setting::kSecondWebAccount + 1, "its own secret");
    WriteNumber(setting::kSecondWebAccountEnabled, 1);
    const auto logIn = [](const std::string& user) {
        Browser browser;
        EXPECT_FALSE(browser.LogIn(user, user == "user" ? "its own secret" : Browser::kFirstPassword).IsLoginPage());
        return browser;
    };
    std::vector<Browser> admins{browser};  // the idlest of all from here on
    while (admins.size() < kHalf) admins.push_back(logIn("admin"));
    std::vector<Browser> users;
    while (users.size() < kHalf) users.push_back(logIn("user"));

    // Full, and both hold as many: the account that logs in gives up one of its own.
    users.push_back(logIn("user"));
    EXPECT_TRUE(users[0].Get("id=1").IsLoginPage());
    EXPECT_FALSE(users[1].Get("id=1").IsLoginPage());
    for (int i = 0; i < 300; ++i) logIn("user");
    for (Browser& admin : admins) ASSERT_FALSE(admin.Get("id=1").IsLoginPage());

    // Every session of "user" is idler now than those of "admin", and still an admin's log-in ends one of its own.
    admins.push_back(logIn("admin"));
    EXPECT_TRUE(admins[0].Get("id=1").IsLoginPage());
    EXPECT_FALSE(admins[1].Get("id=1").IsLoginPage());
}

}  // namespace
