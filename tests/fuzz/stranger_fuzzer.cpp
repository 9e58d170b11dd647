// Any request from a browser that does not know the password: it learns nothing, and changes nothing but the language.
#include <cstdio>
#include <set>

#include "platform/store/live_settings.h"
#include "tests/fuzz/fuzzed_device.h"

namespace {

const std::set<std::string> kPublicValues = {
    // Of every page.
    "ResetFactoryFlag", "SelfTestingFlag", "CurUserType", "VideoIndicator", "CardIndicator", "ICCardIndicator",
    "IDCardIndicator", "IsV71KDevice", "IsV71BDevice", "GolbalHDVersion", "IsV71A_2",
    // Of the log-in page.
    "LoginStatus", "DestURL", "WebLanguage", "WebLanguageList", "WebLanguageNum",
    // Of the answers that are no pages.
    "InvalidFlag", "SingleResult",
    // Of the status polls that follow a reboot or an upgrade, and of the session that they are given.
    "Status_Div", "RebootStatus_Div", "CheckPhoneStatus_Div", "SessionIdNow"};

store::Settings GuardedSettings() {
    store::Settings settings = store::live::All();
    settings.erase(setting::kWebLanguage);
    return settings;
}

void Require(bool condition, const std::string& complaint) {
    if (condition) return;
    std::fprintf(stderr, "a stranger %s\n", complaint.c_str());
    std::abort();
}

}  // namespace

void Fuzz(std::string_view input) {
    static const store::Settings before = GuardedSettings();
    static uint8_t host = 0;
    Browser stranger;
    stranger.address = "192.0.2." + std::to_string(++host);  // one alone would soon be locked out

    const Reply reply = SendInput(stranger, input);
    for (const auto& [key, value] : reply.values) Require(kPublicValues.contains(key), "was shown " + key);
    Require(GuardedSettings() == before, "changed a setting");
}
