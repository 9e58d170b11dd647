// Action requests, and what the other processes tell the library.
#include <future>

#include "framework/messages/msg_action.h"
#include "framework/sessions/session_manager.h"
#include "tests/support/web_test.h"

namespace {

using namespace std::chrono_literals;

// The fixture plays the phone process: a test takes requests out of that process's mailbox and
// hands the answers in through Receive.
class Messages : public WebTest {
protected:
    // The reply to a query that the phone process answers with these results.
    std::string Answered(const Browser& who, const std::string& query, const std::vector<int>& results) {
        // Send returns only once the library has its answer, so it runs on a thread of its own
        // while this one acts as the phone. The lambda borrows who and query, which is sound
        // because get() below waits for it.
        auto reply = std::async(std::launch::async, [&] { return who.Send(query); });
        IPC_MSG request{};
        // The request has to arrive before an answer is handed in, since an answer that comes
        // earlier is dropped, as the 6 in the busy test below is. EXPECT stands here because
        // gtest's ASSERT needs a function that returns void.
        EXPECT_TRUE(phone.Receive(request, 30s));
        for (const int result : results) Receive(Message::ActionAnswer, result);
        const Reply answer = reply.get();
        // OpenDoor is answered in JSON without a SingleResult, and then the whole text is
        // returned, header included.
        return answer.Has("SingleResult") ? answer["SingleResult"] : answer.text;
    }

    bus::Mailbox phone = bus::Mailbox::OfProcess(static_cast<int>(Process::Phone));
};

TEST_F(Messages, ActionsAreForwardedAndTheirAnswersTranslated) {
    EXPECT_EQ(Answered(Browser(), "action=OpenDoor&Password=top+secret%21", {0}),
              "Content-Type: application/json\r\n\r\n{\"retcode\":0, \"message\":\"OK\"}");
    // The phone gets the query decoded: "top+secret%21" reaches it as "top secret!". The password
    // is in that message, which is why the log is searched for it next.
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA00A5 0 0 action=OpenDoor&Password=top secret!"));
    EXPECT_THAT(Log(), Not(HasSubstr("secret")));
    EXPECT_THAT(Answered(Browser(), "action=OpenDoor", {-3}), HasSubstr("Not Enable"));
    // 7 has no wording of its own and falls to the general one, while -3 above has.
    EXPECT_THAT(Answered(Browser(), "action=OpenDoor", {7}), HasSubstr("Unknow"));
    EXPECT_EQ(Answered(Browser(), "action=LedAction", {1}), "1");
    // Outside OpenDoor the answer is a bare number: LedAction's 1 comes back as it is, but
    // keydown's 2 becomes -1.
    EXPECT_EQ(Answered(browser, "keydown=5", {2}), "-1");

    // With this setting at 1 only the logged-in browser's OpenDoor still reaches the phone. The
    // stranger's gets -1 with nobody playing the phone.
    WriteNumber({Section::Door, 176}, 1);
    EXPECT_THAT(Answered(browser, "action=OpenDoor", {0}), HasSubstr("OK"));
    // Empties the record, so that the IsEmpty at the end speaks for the requests that follow.
    bus.Take();
    EXPECT_EQ(Browser().Send("action=OpenDoor")["SingleResult"], "-1");
    // The file's presence is enough, empty as it is: OpenDoor is then refused without asking the
    // phone.
    util::WriteFile("/tmp/selftestd_testing", "");
    EXPECT_THAT(browser.Send("action=OpenDoor").text, HasSubstr("Wrong Password"));
    // The page escape scheme is undone in the parameter: `B stands for &, so b`Bc' becomes b&c'.
    EXPECT_EQ(Browser().Send("action=Encrypt&UserName=a&Password=b`Bc'")["SingleResult"], "b&c'");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

// A page elsewhere can have a browser load door codes as images, and so they count apart from its log-ins.
TEST_F(Messages, WrongDoorCodesLockDoorOpeningFromTheAddressAndNothingElse) {
    Browser guesser;
    Browser admin;
    // Both share one address, so a count kept by address would mix their door codes and log-ins if
    // the two were not held apart.
    guesser.address = admin.address = "192.0.2.60";
    const auto guess = [&](const std::string& code, int answer) {
        return Answered(guesser, "action=OpenDoor&UserName=door&Password=" + code, {answer});
    };
    util::WriteFile("/tmp/selftestd_testing", "");
    // Three refusals that the library makes itself. Three wrong codes are what locks the address,
    // so if these counted, the first guess below would never reach the phone.
    for (int i = 0; i < 3; ++i) EXPECT_THAT(guesser.Send("action=OpenDoor").text, HasSubstr("Wrong Password"));
    util::Remove("/tmp/selftestd_testing");
    EXPECT_THAT(guess("1111", -1), HasSubstr("Wrong Password")) << "only the phone's answers count";
    EXPECT_THAT(guess("2222", -2), HasSubstr("Error Param"));
    // With 1111 these two would make three and lock the address before 3333. Only 1111, 3333 and
    // 4444 count, as 2222 was answered with -2.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(admin.LogIn("admin", "wrong").IsLoginPage());
    EXPECT_THAT(guess("3333", -1), HasSubstr("Wrong Password")) << "failed log-ins are no door codes";
    EXPECT_FALSE(admin.LogIn().IsLoginPage()) << "nor the other way round";
    EXPECT_THAT(guess("4444", -1), HasSubstr("Wrong Password")) << "a log-in clears no door code's count";
    bus.Take();

    EXPECT_EQ(guesser.Send("action=OpenDoor&UserName=door&Password=right").text,
              "Content-Type: application/json\r\n\r\n{\"retcode\":-1, \"message\":\"Wrong Password\"}");
    EXPECT_THAT(bus.Take(), IsEmpty()) << "nothing is forwarded from a locked address";
    EXPECT_THAT(Log(), HasSubstr("err: 192.0.2.60 may not try a door code for the next 180 s"));
    EXPECT_FALSE(admin.LogIn().IsLoginPage()) << "the interface stays open to the address";
    EXPECT_THAT(Answered(browser, "action=OpenDoor&Password=right", {0}), HasSubstr("OK")) << "another address";

    // One second past the 180 that the log names.
    AdvanceClock(181);
    EXPECT_THAT(guess("right", 0), HasSubstr("OK"));
    EXPECT_THAT(guess("5555", -1), HasSubstr("Wrong Password")) << "the lock's time is out of the count";
    EXPECT_THAT(guess("6666", -1), HasSubstr("Wrong Password"));
    // 5555 and 6666 make two. Had this success cleared them, 7777 would be the first again and the
    // request after it would be forwarded.
    EXPECT_THAT(guess("right", 0), HasSubstr("OK")) << "an open door clears no count";
    EXPECT_THAT(guess("7777", -1), HasSubstr("Wrong Password"));
    bus.Take();
    EXPECT_THAT(guesser.Send("action=OpenDoor&Password=right").text, HasSubstr("Wrong Password"));
    EXPECT_THAT(bus.Take(), IsEmpty());
}

// Answers carry no mark of their request, and so only one may wait for the phone, while the host serves others.
TEST_F(Messages, WhileOneActionWaitsForThePhoneTheOthersAreAnsweredAtOnceAndALateAnswerAnswersNone) {
    constexpr const char* kJson = "Content-Type: application/json\r\n\r\n";
    // No request is waiting yet, so this 6 must not become the answer to the first one, which ends
    // below as unanswered.
    Receive(Message::ActionAnswer, 6);
    auto first = std::async(std::launch::async, [] { return Browser().Send("action=OpenDoor&Password=right"); });
    IPC_MSG request{};
    ASSERT_TRUE(phone.Receive(request, 30s));
    EXPECT_EQ(Browser().Send("action=OpenDoor&Password=right").text,
              kJson + std::string(R"({"retcode":-1, "message":"The door station is busy with another request"})"));
    EXPECT_EQ(browser.Send("keydown=5")["SingleResult"], "-1");
    EXPECT_EQ(first.wait_for(0s), std::future_status::timeout) << "the others did not wait for the first";
    EXPECT_FALSE(phone.Receive(request, 0s)) << "nor were they forwarded";
    // Nobody answers the first request, so get() returns when the library itself gives up waiting
    // for the phone.
    EXPECT_EQ(first.get().text, kJson + std::string(R"({"retcode":-1, "message":"The door station did not answer"})"));

    auto second = std::async(std::launch::async, [&] { return browser.Send("action=Second"); });
    ASSERT_TRUE(phone.Receive(request, 30s));
    // The first request is still owed an answer, so this 3 is taken for its late one and
    // discarded. The second goes on waiting and gets the 4.
    Receive(Message::ActionAnswer, 3);
    EXPECT_EQ(second.wait_for(200ms), std::future_status::timeout);
    Receive(Message::ActionAnswer, 4);
    EXPECT_EQ(second.get()["SingleResult"], "4");
}

TEST_F(Messages, StatusWordsFollowTheOtherProcesses) {
    Receive(Message::ProvisioningState, 1, "no server");
    // State 2 carries no text, and the reason that came with state 1 is kept.
    Receive(Message::ProvisioningState, 2);
    EXPECT_EQ(CIPCMsgAction::s_iAutoPCheck, AutoPCheck::Failed);
    EXPECT_EQ(CIPCMsgAction::GetInstance()->m_autoPFailureReason, "no server");
    Receive(Message::ProvisioningState, 4);
    EXPECT_EQ(static_cast<int>(CIPCMsgAction::s_iAutoPCheck.load()), 3);

    // Neither a state sent by Process::Web nor the value 6 moves the check from None.
    Receive(Message::UpgraderState, 3, "", Process::Web);
    Receive(Message::UpgraderState, 6);
    EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::None);
    SetDeviceStatus(DeviceStatus::Talking);
    Receive(Message::UpgraderState, 1);
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::Talking);
    SetDeviceStatus(DeviceStatus::Free);
    Receive(Message::UpgraderState, 5);
    // Take covers the test from its start, so this one broadcast also shows that the earlier
    // messages sent none.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 29 0"));
    EXPECT_EQ(browser.Get("id=1")["PhoneUpgradeFaildReason"], "-2");

    // An error ranks below RL_CRIT, so it is dropped from here on.
    Receive(Message::LogLevelChanged, RL_CRIT);
    rl_log_err("no longer logged");
    EXPECT_THAT(Log(), Not(HasSubstr("no longer logged")));
}

TEST_F(Messages, TheCurrentSessionIsToldWhenAskedFor) {
    Receive(Message::WebSessionQuestion);
    // sizeof counts the terminating zero, which gives 10, the length of "SessionId=", and so the
    // cut starts at the value.
    const std::string id = browser.cookies.substr(sizeof "SessionId");
    // This request has no session, and being the latest it makes the second answer -1 with no id.
    Browser().Get("id=1");
    Receive(Message::WebSessionQuestion);
    EXPECT_THAT(bus.Take(), ElementsAre("1 0x270001 0 0 " + id, "1 0x270001 -1 0"));
}

}  // namespace
