/*
 * Plays the remote phone page: a key name is requested as a fragment, the key goes out on the bus,
 * and the reply carries the display text and the LED value. The display is fed through shared
 * memory and the LEDs through a received message. One test lets the simulator's phone process do
 * both instead.
 */
#include "framework/servlets/roles.h"
#include "framework/servlets/servlet_trees.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=11";

class WebPhonePage : public WebTest {
protected:
    // The reply after its header.
    std::string Press(const std::string& key) {
        const std::string text = browser.Fragment(kPath, key).text;
        // The blank line ending the header is 4 characters long. A reply without one is returned
        // whole.
        const size_t body = text.find("\r\n\r\n");
        return body == std::string::npos ? text : text.substr(body + 4);
    }

    static void ShowOnDisplay(const std::string& text) {
        auto* display = static_cast<char*>(rl_shm_get(0xA120, 2048, 1, 0));
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_NE(display, nullptr);
        // copy() adds no null, so the next line does. The text and its null have to fit into the
        // shared memory.
        text.copy(display, text.size());
        display[text.size()] = '\0';
    }
};

TEST_F(WebPhonePage, AKeyIsSentAndEveryRequestGetsTheDisplayAndTheLeds) {
    ShowOnDisplay("Dial\n<5>");
    // The low five bits are shown: 0xff gives 31, and 0x21 below, which is 33, gives 1.
    Receive(Message::LedBitsChanged, 0, "\xff");
    EXPECT_EQ(Press("Num5Down"), "Dial\n<5>&&LED=31");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xE0002 5 4"));

    Receive(Message::LedBitsChanged, 0, "\x21");
    EXPECT_EQ(Press("Num5Up"), "Dial\n<5>&&LED=1");
    EXPECT_EQ(Press("HookUp"), "Dial\n<5>&&LED=1");
    // The two requests above put one message on the bus between them.
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xE0001 29 4"));

    ShowOnDisplay("");
    EXPECT_EQ(Press("divDisplay"), "&&LED=1");
    EXPECT_FALSE(browser.Get(kPath).Has("Contrast"));
}

// The simulator's phone process answers the keys as the phone would.
TEST_F(WebPhonePage, ThePhoneDialsAndLightsTheLine) {
    StartProcess("phone");
    for (const char* key : {"Num1Down", "Num2Down", "SharpDown"}) Press(key);
    // The phone runs as its own process and answers in its own time, so the display is polled.
    EXPECT_TRUE(Eventually([&] { return Press("divDisplay") == "Dial\n12#&&LED=0"; }));
    Press("OKDown");
    EXPECT_TRUE(Eventually([&] { return Press("divDisplay") == "Calling\n12#&&LED=1"; }));
    Press("CancelDown");
    EXPECT_TRUE(Eventually([&] { return Press("divDisplay") == "Door station\nReady&&LED=0"; }));
}

TEST_F(WebPhonePage, UnloadingTheTreesLeavesTheMessageHandlerNothing) {
    CModelController::GetInstance()->UnLoadSrvlets();
    CViewController::GetInstance()->UnLoadSrvlets();
    // Sent after the unloading on purpose, since the handler then has no listener to find.
    Receive(Message::LedBitsChanged, 0, "\x03");
    EXPECT_EQ(FindModel<PhoneLedListener>(kPhoneSimulatorPath), nullptr);
}

}  // namespace
