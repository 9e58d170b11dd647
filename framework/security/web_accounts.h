// The two accounts of the web interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/include/settings.h"

class WebAccount {
public:
    static WebAccount First() { return WebAccount(setting::kFirstWebAccount); }
    static WebAccount Second() { return WebAccount(setting::kSecondWebAccount); }
    // The first account of exactly that name. An empty name finds none.
    static std::optional<WebAccount> Find(std::string_view name);

    std::string Name() const { return ReadSetting(m_name); }
    std::string Type() const { return ReadSetting(m_name + 2); }
    int NameKey() const { return m_name.key; }
    Address PasswordAddress() const { return m_name + 1; }
    bool IsEnabled() const;

    // `digest` is the password's MD5, as the log-in cookie carries it.
    bool HasPasswordDigest(std::string_view digest) const;
    bool HasPassword(std::string_view password) const;

    // A new password has at least this many characters. The first password, which a unit is given, may have fewer.
    static constexpr size_t kShortestPassword = 8;
    static bool IsLongEnough(std::string_view password);

    // Whether a settings file ("SECTION KEY = value" a line, the last of a key counting) would give either account a
    // new password that is too short. A password that it leaves as stored is not new.
    static bool GivesShortPassword(std::string_view settingsFile);
    // Far more than a settings file of every setting takes, so that a longer upload is refused before it is read.
    static constexpr size_t kLargestSettingsFile = 1 << 20;

    // What to store for a new password: a salted hash of its digest. A stored plain password (a default, an imported
    // one) is accepted as well.
    static std::string HashPassword(std::string_view password);

private:
    explicit WebAccount(Address name) : m_name(name) {}

    Address m_name;
};

namespace fcgiCom {

// Whether the posted "cCurrentPasswd" is the password of the "cUserName" posted before it, which `userName` becomes.
bool WithRightPwd(std::string_view body, std::string& userName);

}  // namespace fcgiCom
