// What the web phone sees of the phone: the display's text in shared memory, and the LEDs by message. Its keys dial a
// number, and the hook or the hands-free key takes the line.
#include <cstring>
#include <string>

#include "platform/include/rl.h"
#include "simulator/common/peer.h"

namespace {

constexpr int kDisplayKey = 0xA120;
// Show copies at most 2047 of these bytes, so that the last one stays free for the terminator.
constexpr int kDisplaySize = 2048;

enum Led : unsigned char { LineLed = 1 << 0, MuteLed = 1 << 1, MessageLed = 1 << 2 };
enum KeyCode {
    Star = 11,
    Zero = 10,
    Sharp = 12,
    Ok = 17,
    Cancel = 18,
    Mute = 19,
    MessageKey = 22,
    Hook = 29,
    HandsFree = 28
};

struct Phone {
    // Grows by one character per digit key up to 32, and is emptied when the line is given up.
    std::string number;
    bool onLine = false;
    unsigned char leds = 0;
};
Phone g_phone;

void Show() {
    auto* display = static_cast<char*>(rl_shm_get(kDisplayKey, kDisplaySize, 1, 0));
    if (display == nullptr) return;
    const std::string text = g_phone.onLine           ? "Calling\n" + g_phone.number
                             : g_phone.number.empty() ? std::string("Door station\nReady")
                                                      : "Dial\n" + g_phone.number;
    const size_t length = std::min(text.size(), static_cast<size_t>(kDisplaySize - 1));
    // The terminator is placed apart because memcpy copies the characters without one. A shorter
    // text than the last would otherwise end in remains of the old.
    display[length] = '\0';
    std::memcpy(display, text.data(), length);
    const char bits = static_cast<char>(g_phone.leds);
    ipc_send(static_cast<int>(Process::Web), static_cast<int>(Message::LedBitsChanged), 0, 0, &bits, 1);
}

// Codes 1 to 9 stand for themselves, so 7 gives '7', while 10 gives '0'. A zero character means
// that the key adds nothing to the number.
char DigitOf(int code) {
    if (code >= 1 && code <= 9) return static_cast<char>('0' + code);
    return code == Zero ? '0' : code == Star ? '*' : code == Sharp ? '#' : '\0';
}

void TakeLine(bool on) {
    g_phone.onLine = on;
    // Giving up the line also puts out the mute LED, and leaves the message LED as it is: from 7
    // the LEDs go to 4.
    g_phone.leds = on ? g_phone.leds | LineLed : g_phone.leds & ~LineLed & ~MuteLed;
    if (!on) g_phone.number.clear();
}

const sim::OnStart kShowAtStart(Show);

const sim::OnMessage kPressed(Message::KeyPressed, [](const IPC_MSG& key) {
    if (const char digit = DigitOf(key.param1); digit != '\0' && g_phone.number.size() < 32) g_phone.number += digit;
    if (key.param1 == Cancel) TakeLine(false);
    // Ok takes the line and keeps it when pressed again. The hook and hands-free keys toggle it,
    // so a second press ends the call and clears the number.
    if (key.param1 == Ok || key.param1 == HandsFree || key.param1 == Hook)
        TakeLine(!g_phone.onLine || key.param1 == Ok);
    if (key.param1 == Mute && g_phone.onLine) g_phone.leds ^= MuteLed;
    if (key.param1 == MessageKey) g_phone.leds ^= MessageLed;
    Show();
});

// The handset back on its hook.
const sim::OnMessage kReleased(Message::KeyReleased, [](const IPC_MSG& key) {
    if (key.param1 == Hook) TakeLine(false);
    Show();
});

}  // namespace
