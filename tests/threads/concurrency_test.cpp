// The library's threads at work at once: requests, bus messages, the session timer and a ping. ThreadSanitizer
// watches them (the "threads" preset).
#include <atomic>
#include <thread>

#include "framework/messages/msg_action.h"
#include "framework/sessions/session_manager.h"
#include "framework/shell/shell_exec.h"
#include "tests/support/web_test.h"

namespace {

class Concurrency : public WebTest {};

TEST_F(Concurrency, RequestsMessagesTimerAndPingTogether) {
    std::atomic<bool> done = false;
    // As the host's bus thread would: status words and the admin card, while requests read them.
    std::jthread messages([&] {
        while (!done) {
            Receive(Message::ProvisioningState, static_cast<int>(ProvisioningReport::Running), "",
                    Process::Provisioning);
            Receive(Message::AdminCardChanged, 1);
            Receive(Message::AdminCardChanged, 0);
        }
    });
    std::jthread timer([&] {
        while (!done) CHttpSessionManager::OnTimer();
    });
    std::string pinged;
    std::mutex pingedMutex;
    ProcessShellExec ping;
    ping.SetExecOutputCb([&](ProcessShellExec::Report, std::string_view text) {
        const std::lock_guard lock(pingedMutex);
        pinged += text;
    });
    ASSERT_EQ(ping.Exec("ping -c 3 -i 0.2 127.0.0.1", false, true), 0);

    for (int round = 0; round < 50; ++round) {
        EXPECT_TRUE(browser.Get("id=130&id=5").Has("LiftFloorUrl"));
        browser.Post("id=130&id=5", {{"cServerPort", std::to_string(1000 + round)}});
        browser.Fragment("id=130&id=5", "");
    }
    done = true;
    ping.Wait();
    const std::lock_guard lock(pingedMutex);
    EXPECT_THAT(pinged, HasSubstr("3 packets transmitted"));
}

}  // namespace
