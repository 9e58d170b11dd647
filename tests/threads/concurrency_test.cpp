// The library's threads at work at once: requests, bus messages, the session timer, a packet capture and a ping.
// ThreadSanitizer watches them (the "threads" preset).
#include <arpa/inet.h>

#include <atomic>
#include <thread>

#include "framework/messages/msg_action.h"
#include "framework/sessions/session_manager.h"
#include "framework/shell/shell_exec.h"
#include "platform/include/util/files.h"
#include "platform/include/util/handles.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kCapture = "id=8";

class Concurrency : public WebTest {};

TEST_F(Concurrency, RequestsMessagesTimerCaptureAndPingTogether) {
    std::atomic<bool> done = false;
    ASSERT_EQ(browser.Fragment(kCapture, "divStartPCAP")["StartPCAP_Div"], "0");
    // Packets for the capture: to the LAN's broadcast address, which needs no neighbour to answer.
    std::jthread packets([&] {
        const util::Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        const int on = 1;
        setsockopt(socket.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(5060);
        inet_pton(AF_INET, "192.0.2.255", &to.sin_addr);
        while (!done) {
            sendto(socket.Get(), "packet", 6, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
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
        EXPECT_EQ(browser.Fragment(kCapture, "divPCAPStatus")["PCAPStatus_Div"], "1");
        // A capture's thread ends and a new one begins while the others go on.
        if (round % 10 == 9) {
            EXPECT_EQ(browser.Fragment(kCapture, "divStopPCAP")["StopPCAP_Div"], "0");
            EXPECT_EQ(browser.Fragment(kCapture, "divStartPCAP")["StartPCAP_Div"], "0");
        }
    }
    EXPECT_EQ(browser.Fragment(kCapture, "divStopPCAP")["StopPCAP_Div"], "0");
    done = true;
    EXPECT_GT(util::ReadFile("/tmp/download/phone.pcap").value_or("").size(), 24U) << "more than the file header";
    ping.Wait();
    const std::lock_guard lock(pingedMutex);
    EXPECT_THAT(pinged, HasSubstr("3 packets transmitted"));
}

}  // namespace
