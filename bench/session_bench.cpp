// How a page view grows with the sessions that log-ins leave behind: with many, it should cost about what it costs
// with one. Prints its figures as rows for bench/run: what, figure, aim.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "framework/security/web_accounts.h"
#include "platform/include/util/text.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kRelays = "id=130&id=1";
constexpr int kRounds = 50;
constexpr int kSamples = 15;  // the median of as many, so that a moment of another load on the machine counts little
constexpr int kLogIns = 50'000;
constexpr int kTries = 5;  // of a wrong password, in each sample

class SessionBench : public WebTest {
protected:
    // What a device logs, not what a test does.
    SessionBench() { rl_log_reset_level(RL_ERR); }

    // Microseconds for one view of the relay page.
    double View() {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round) browser.Get(kRelays);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
    }

    double MedianView() {
        std::vector<double> samples(kSamples);
        std::ranges::generate(samples, [this] { return View(); });
        std::ranges::nth_element(samples, samples.begin() + kSamples / 2);
        return samples[kSamples / 2];
    }
};

TEST_F(SessionBench, RelayPage) {
    View();
    const double alone = MedianView();
    for (int i = 0; i < kLogIns; ++i) ASSERT_FALSE(Browser().LogIn().IsLoginPage());
    ASSERT_FALSE(browser.LogIn().IsLoginPage());  // its session may have been the one idle longest
    const double crowded = MedianView();
    std::printf("row\t%s\t%.2fx\t%s\n", "Relay page after 50,000 log-ins more, against after one", crowded / alone,
                "at most 1.2x");
    ASSERT_FALSE(browser.Get(kRelays).IsLoginPage());
}

// A log-in with a name that is no account, against one with the first account's name and a wrong password: the same
// time, so that it tells no names. Both are refused, each from an address of its own, which the guard does not lock.
TEST_F(SessionBench, LogInOfANameThatIsNoAccount) {
    WriteSetting(setting::kFirstWebAccount + 1, WebAccount::HashPassword("its own secret"));
    int address = 0;
    const auto tries = [&](const char* user) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTries; ++i) {
            Browser visitor;
            ++address;
            visitor.address = util::Format("198.51.%d.%d", address / 250, address % 250 + 1);
            EXPECT_TRUE(visitor.LogIn(user, "wrong password").IsLoginPage());
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ratios(kSamples);
    std::ranges::generate(ratios, [&] { return tries("nobody") / tries("admin"); });
    std::ranges::nth_element(ratios, ratios.begin() + kSamples / 2);
    std::printf("row\t%s\t%.2fx\t%s\n", "A wrong log-in of a name that is no account, against one of \"admin\"",
                ratios[kSamples / 2], "0.9x to 1.1x");
}

}  // namespace
