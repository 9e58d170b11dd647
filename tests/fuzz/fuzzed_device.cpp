/*
 * Boots the device before the first input and then hands each input to Fuzz, which the linked
 * fuzzer defines. Between inputs just the device status is set back here, so the sessions and
 * settings that one input changes meet the next. Fuzz gets back to the pages through
 * LoggedInBrowser and SendInput.
 */
#include "tests/fuzz/fuzzed_device.h"

#include "framework/sessions/session_manager.h"
#include "host/library.h"
#include "tests/support/boot.h"
#include "tests/support/device.h"
#include "tests/support/samples.h"

namespace {

thread_local bool t_isFuzzing = false;

}  // namespace

// A request that waits for another process would spend the fuzzer's time asleep.
extern "C" int nanosleep(const timespec* duration, timespec* left) {
    if (t_isFuzzing) return 0;
    // clock_nanosleep returns the error number itself, where callers of nanosleep expect -1 and
    // errno.
    errno = clock_nanosleep(CLOCK_MONOTONIC, 0, duration, left);
    return errno == 0 ? 0 : -1;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    BootDevice();
    for (const char* name : {"sip", "phone"}) StartProcess(name);
    static const LoadedLibrary library;
    // Set last, so that waits on this thread during the boot above are real.
    t_isFuzzing = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDeviceStatus(DeviceStatus::Free);
    Fuzz({reinterpret_cast<const char*>(data), size});
    return 0;
}

Browser& LoggedInBrowser() {
    static Browser browser;
    static std::string id;
    CHttpSessionManager& sessions = *CHttpSessionManager::GetInstance();
    if (!sessions.IsLoggedIn(id)) {
        CHttpSession* session = sessions.AddSession(/*keepForever=*/false, WebAccount::First());
        session->SetCurUserName("admin");
        id = session->GetIDStr();
        browser.cookies = "SessionId=" + id;
    }
    return browser;
}

// The browser is a copy, so the cookies of an input do not stay with the one that LoggedInBrowser
// shares.
Reply SendInput(Browser browser, std::string_view input) {
    const std::string query = TakeLine(input);
    browser.cookies += (browser.cookies.empty() ? "" : "; ") + TakeLine(input);
    const std::string contentType = TakeLine(input);
    return browser.Send(query, contentType, input);
}
