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

    // The account that `name` and `digest` log in to: the enabled account of that name, when `digest` is its
    // password's. Always one digest check, against a stand-in when no account has that name, and as long as a wrong
    // password of the first account takes, so that the time taken tells no names.
    static std::optional<WebAccount> LogIn(std::string_view name, std::string_view digest);
    // The same for a password change, which the account need not be enabled for.
    static std::optional<WebAccount> WithPasswordDigest(std::string_view name, std::string_view digest);

    // `digest` is the password's MD5, as the log-in cookie carries it.
    bool HasPasswordDigest(std::string_view digest) const;
    bool HasPassword(std::string_view password) const;

    // A new password has at least this many characters. The first password, which a unit is given, may have fewer.
    static constexpr size_t kShortestPassword = 8;
    static bool IsLongEnough(std::string_view password);

    // Whether a settings file ("SECTION KEY = value" a line, the last of a key counting) would give either account a
    // new password that is too short. A password that it leaves as stored is not new, nor is an empty one, which the
    // import passes over as it does every empty secret of a provisioning template.
    static bool GivesShortPassword(std::string_view settingsFile);
    // Far more than a settings file of every setting takes, so that a longer upload is refused before it is read.
    static constexpr size_t kLargestSettingsFile = 1 << 20;

    // The second account may be switched on only once it has a password of its own: the first password is printed
    // on the unit and known to whoever set it up. Whether switching it on, with `password` (as stored) for it, is
    // refused.
    static bool RefusesSecondAccount(bool enabled, std::string_view password);
    // Whether a value stored as the second account's switch lets it in, as IsEnabled reads it.
    static bool SwitchesOn(std::string_view value);
    // Whether a settings file would leave the second account switched on with the first password. Only a file that
    // sets either of the two is asked about.
    static bool LeavesSecondAccountOpen(std::string_view settingsFile);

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
