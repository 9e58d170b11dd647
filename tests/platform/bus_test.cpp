/*
 * Sends messages through the real bus and checks order, text handling and what a full or absent
 * mailbox does to the sender. Inbox receives for this process and can be held shut to play a busy
 * one, while a bare mailbox that nobody reads plays a stuck one.
 */
#include <future>

#include "tests/support/device.h"

namespace {

using namespace std::chrono_literals;

struct Inbox {
    static void Take(IPC_MSG* message, void* user) {
        auto& inbox = *static_cast<Inbox*>(user);
        // Waits before taking the lock, so Count can still run while the inbox is shut. Once
        // opened, the wait returns at once for each later message.
        inbox.open.wait();
        const std::scoped_lock lock(inbox.mutex);
        inbox.messages.push_back(*message);
    }

    size_t Count() {
        const std::scoped_lock lock(mutex);
        return messages.size();
    }

    // Leaves the bus before the members are destroyed, since Take uses them.
    ~Inbox() { ipc_exit(); }

    std::promise<void> opening;
    // Has to be declared after opening, from which it is initialised.
    std::shared_future<void> open = opening.get_future();
    std::mutex mutex;
    std::vector<IPC_MSG> messages;
};

TEST(Bus, ABusyProcessGetsAWholeBurstInOrder) {
    Inbox inbox;
    ASSERT_EQ(ipc_init(4, Inbox::Take, &inbox), 0);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Send(Process::Web, Message::SystemEvent, i), 0);
    inbox.opening.set_value();

    ASSERT_TRUE(Eventually([&] { return inbox.Count() == 200; }));
    for (int i = 0; i < 200; ++i) EXPECT_EQ(inbox.messages[i].param1, i);
}

TEST(Bus, TextsCrossProcessesAndAreAlwaysTerminated) {
    Inbox inbox;
    inbox.opening.set_value();
    ASSERT_EQ(ipc_init(4, Inbox::Take, &inbox), 0);
    Shell("/app/bin/world send 0x50D001 1 -2 'a long card code'");
    // The length 3 cuts "abcdef" to "abc". A broadcast comes back to its own sender too, which is
    // how it gets here.
    ipc_broadcast(7, 0, 0, "abcdef", 3);

    ASSERT_TRUE(Eventually([&] { return inbox.Count() == 2; }));
    EXPECT_EQ(bus::Describe(inbox.messages[0]), "4 0x50D001 1 -2");
    EXPECT_EQ(inbox.messages[0].sender, 2);
    EXPECT_STREQ(inbox.messages[0].data, "a long card code");
    EXPECT_STREQ(inbox.messages[1].data, "abc");
    // A text as large as the whole message cannot fit beside the other fields and is refused, not
    // cut.
    EXPECT_EQ(SendText(Process::Web, Message::CardLearned, std::string(sizeof(IPC_MSG), 'x')), -1);
}

TEST(Bus, AMissingOrStuckProcessFailsTheSendAndHoldsUpNobodyElse) {
    EXPECT_EQ(Send(Process::Phone, Message::StopAlarm), -1);

    // Opens process 2's mailbox without reading it, so the broadcasts below fill it up.
    bus::Mailbox stuck = bus::Mailbox::OfProcess(2);
    BusTap tap;
    // Were each of these to wait for the stuck process, the test would run out of time.
    for (int i = 0; i < 500; ++i) Broadcast(Message::SystemEvent, i);
    EXPECT_EQ(tap.Take().size(), 500U);
    EXPECT_EQ(Send(Process::Phone, Message::StopAlarm), -1);

    // Empties the mailbox without waiting, after which a send finds room again.
    for (IPC_MSG message{}; stuck.Receive(message, 0ms);) continue;
    EXPECT_EQ(Send(Process::Phone, Message::StopAlarm), 0);
}

}  // namespace
