// The sections of the configuration store, and the settings that several parts of the device share.
#pragma once

#include <compare>
#include <string>

#include "platform/include/cfg.h"
#include "platform/include/messages.h"

enum class Section : int {
    Account0 = 0,
    Account1 = 1,
    Provisioning = 16,
    Network = 17,
    Forwarding = 18,
    Paging = 19,
    BroadSoftDirectory = 20,
    Ldap = 21,
    RemoteDirectory = 22,
    AreaCode = 23,
    Features = 24,
    Device = 26,
    Voice = 28,
    Status = 29,  // live; of it only the host name is ever saved
    Keys = 30,
    Tones = 31,
    DialNow = 32,  // this and the next three only name lists, in broadcasts
    DialReplace = 33,
    BlockOut = 34,
    Contacts = 35,
    CallHistory = 36,  // only names a list, in broadcasts
    Tr069 = 37,
    BroadSoftCallLog = 38,
    Door = 51,
    Onvif = 53,
};

struct Address {
    Section section;
    int key;

    constexpr Address operator+(int keys) const { return {section, key + keys}; }
    constexpr auto operator<=>(const Address&) const = default;
};

constexpr int kSipAccounts = 2;
constexpr Section AccountSection(int account) { return static_cast<Section>(account); }

namespace setting {

constexpr Address kCommonAesKey{Section::Provisioning, 32};  // of provisioning files and of encrypted backups

constexpr Address kWebLanguage{Section::Device, 2};
constexpr Address kWebTitle{Section::Device, 146};
constexpr Address kLogLevel{Section::Device, 160};
constexpr Address kFirstWebAccount{Section::Device, 324};  // name, password, type
constexpr Address kSecondWebAccount{Section::Device, 327};
constexpr Address kSessionTimeOut{Section::Device, 388};
constexpr Address kSecondWebAccountEnabled{Section::Device, 1329};

constexpr Address kProductName{Section::Status, 1};
constexpr Address kFirmwareVersion{Section::Status, 2};
constexpr Address kHardwareVersion{Section::Status, 3};
constexpr Address kDeviceStatus{Section::Status, 5};
constexpr Address kMacAddress{Section::Status, 16};
constexpr Address kHostName{Section::Status, 17};
constexpr Address kRegistrationState{Section::Status, 32};  // plus the account; 2 is registered

constexpr Address kFactoryResetFlag{Section::Door, 13};  // not 0 from a reset until the first password is changed

constexpr Address kDialNowRules{Section::Features, 194};  // the name of the dial-now rule file: see cfg_dialplan.h

// The passwords, keys and PINs, which no page shows and no provisioning template carries: those of the pages' items
// marked Item::Secret, the web accounts' passwords, the system password, and those of the BroadSoft entries.
constexpr bool IsSecret(Address address) {
    constexpr Address kSecrets[] = {
        {Section::Account0, 6},     {Section::Account0, 81}, {Section::Account1, 6},      {Section::Account1, 81},
        {Section::Provisioning, 3}, kCommonAesKey,           {Section::Provisioning, 33}, {Section::Network, 17},
        {Section::Network, 66},     {Section::Network, 154}, {Section::Ldap, 6},          kFirstWebAccount + 1,
        kSecondWebAccount + 1,      {Section::Device, 1282}, {Section::Tr069, 18},        {Section::Tr069, 24},
        {Section::Door, 25},        {Section::Door, 52},     {Section::Door, 59},         {Section::Door, 93},
        {Section::Door, 98},        {Section::Door, 178},    {Section::Door, 255},        {Section::Door, 261},
        {Section::Door, 328},       {Section::Onvif, 2},
    };
    // A BroadSoft entry takes 16 keys, of which the fifth is its password.
    constexpr int kBroadSoftEntryKeys = 16;
    constexpr int kBroadSoftPassword = 4;
    const bool broadSoft =
        address.section == Section::BroadSoftDirectory || address.section == Section::BroadSoftCallLog;
    if (broadSoft && address.key >= 0 && address.key % kBroadSoftEntryKeys == kBroadSoftPassword) return true;
    for (const Address secret : kSecrets) {
        if (secret == address) return true;
    }
    return false;
}

}  // namespace setting

// Any other number means Free too.
enum class DeviceStatus : int {
    Free = 0,
    Talking = 2,
    Provisioning = 3,
    UpgradingByItself = 4,
    UpgradingFromWeb = 5,
    UpgradeFailed = 6,
};

constexpr bool IsUpgrading(DeviceStatus status) {
    return status == DeviceStatus::UpgradingByItself || status == DeviceStatus::UpgradingFromWeb;
}

inline std::string ReadSetting(Address address, const char* fallback = "") {
    char text[CFG_VALUE_SIZE];
    const int result = cfg_get_string(static_cast<int>(address.section), address.key, text, sizeof text, fallback);
    return result == 0 ? text : fallback;
}

inline std::string ReadDefault(Address address) {
    char text[CFG_VALUE_SIZE];
    const int result = cfg_get_default_string(static_cast<int>(address.section), address.key, text, sizeof text, "");
    return result == 0 ? text : "";
}

inline int ReadNumber(Address address, int fallback = 0) {
    return cfg_get_int(static_cast<int>(address.section), address.key, fallback);
}

inline int WriteSetting(Address address, const std::string& text) {
    return cfg_set_string(static_cast<int>(address.section), address.key, text.c_str());
}

inline int WriteNumber(Address address, int value) {
    return cfg_set_int(static_cast<int>(address.section), address.key, value);
}

inline int SaveSection(Section section) { return cfg_save(static_cast<int>(section)); }

inline void BroadcastSection(Section section, int flags = 0) {
    Broadcast(Message::SectionChanged, static_cast<int>(section), flags);
}

inline DeviceStatus GetDeviceStatus() { return static_cast<DeviceStatus>(ReadNumber(setting::kDeviceStatus)); }
inline int SetDeviceStatus(DeviceStatus status) {
    return WriteNumber(setting::kDeviceStatus, static_cast<int>(status));
}
