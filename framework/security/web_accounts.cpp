#include "framework/security/web_accounts.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/http/pairs.h"
#include "framework/security/digests.h"
#include "platform/include/rl.h"
#include "platform/include/util/settings_file.h"
#include "platform/include/util/text.h"

namespace {

// A hashed password is "pbkdf2-sha256$ITERATIONS$SALT$HASH".
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kIterations = 50'000;  // an estimated 0.12 to 0.24 s on the door station's processor
constexpr int kMaxIterations = 10 * kIterations;

std::string Hash(std::string_view digest, const std::string& salt, int iterations) {
    std::array<unsigned char, 32> hash{};
    if (PKCS5_PBKDF2_HMAC(digest.data(), static_cast<int>(digest.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), hash.size(), hash.data()) != 1) {
        throw std::runtime_error("PBKDF2 is not available");
    }
    return util::Format("%s$%d$%s$%s", kScheme.data(), iterations, salt.c_str(), util::Hex(hash).c_str());
}

// Whether `digest` is that of the password stored as `stored`, in either form.
bool IsDigestOf(std::string_view stored, std::string_view digest) {
    const auto parts = util::Split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme) return SecretsAreEqual(MD5Encrypt(stored), digest);

    const int iterations = util::ToInt(parts[1]);
    if (iterations < 1 || iterations > kMaxIterations) return false;
    return SecretsAreEqual(Hash(digest, std::string(parts[2]), iterations), stored);
}

// What a name that is no account is checked against: a password that nobody has, in the form that the first
// account's is stored in, so that the check costs what a wrong password of that account does.
std::string StandIn() {
    const std::string stored = ReadSetting(WebAccount::First().PasswordAddress());
    const auto parts = util::Split(stored, '$');
    static const std::string salt = RandomText(32, "0123456789abcdef");
    static const std::string nobodys = RandomText(32, "0123456789abcdef");
    if (parts.size() != 4 || parts[0] != kScheme) return nobodys;
    return util::Format("%s$%d$%s$", kScheme.data(), util::ToInt(parts[1]), salt.c_str()) + nobodys;
}

// The settings that a file gives: the last of each key, unescaped. Nothing when it is no settings file.
std::optional<std::map<Address, std::string>> GivenBy(std::string_view settingsFile) {
    const auto lines = util::ParseSettingsFile(settingsFile);
    if (!lines) return std::nullopt;
    std::map<Address, std::string> given;
    for (const auto& [section, key, value] : *lines) {
        given[{static_cast<Section>(section), key}] = util::UnescapeLine(value);
    }
    return given;
}

}  // namespace

std::optional<WebAccount> WebAccount::Find(std::string_view name) {
    for (const WebAccount& account : {First(), Second()}) {
        if (!name.empty() && account.Name() == name) return account;
    }
    return std::nullopt;
}

bool WebAccount::IsEnabled() const {
    return m_name == setting::kFirstWebAccount || SwitchesOn(ReadSetting(setting::kSecondWebAccountEnabled));
}

std::optional<WebAccount> WebAccount::WithPasswordDigest(std::string_view name, std::string_view digest) {
    const auto account = Find(name);
    if (!account) {
        IsDigestOf(StandIn(), digest);
        return std::nullopt;
    }
    return account->HasPasswordDigest(digest) ? account : std::nullopt;
}

std::optional<WebAccount> WebAccount::LogIn(std::string_view name, std::string_view digest) {
    const auto account = WithPasswordDigest(name, digest);
    return account && account->IsEnabled() ? account : std::nullopt;
}

bool WebAccount::HasPasswordDigest(std::string_view digest) const {
    return IsDigestOf(ReadSetting(PasswordAddress()), digest);
}

bool WebAccount::HasPassword(std::string_view password) const { return HasPasswordDigest(MD5Encrypt(password)); }

bool WebAccount::IsLongEnough(std::string_view password) {
    const auto starts = std::ranges::count_if(password, [](char byte) { return (byte & 0xC0) != 0x80; });
    return static_cast<size_t>(starts) >= kShortestPassword;  // UTF-8 characters, not bytes
}

bool WebAccount::GivesShortPassword(std::string_view settingsFile) {
    const auto given = GivenBy(settingsFile);
    if (!given) return false;  // and no import takes it
    for (const WebAccount& account : {First(), Second()}) {
        // An empty one keeps the stored password, as a template's write-only values do.
        const auto password = given->find(account.PasswordAddress());
        const bool keeps = password == given->end() || password->second.empty() ||
                           password->second == ReadSetting(account.PasswordAddress());
        if (!keeps && !IsLongEnough(password->second)) return true;
    }
    return false;
}

bool WebAccount::RefusesSecondAccount(bool enabled, std::string_view password) {
    const Address address = Second().PasswordAddress();
    return enabled && IsDigestOf(password, MD5Encrypt(ReadDefault(address)));
}

// An empty value reads as a missing one, which lets the account in.
bool WebAccount::SwitchesOn(std::string_view value) { return value.empty() || util::ToInt(value) != 0; }

bool WebAccount::LeavesSecondAccountOpen(std::string_view settingsFile) {
    const auto given = GivenBy(settingsFile);
    if (!given) return false;
    const auto enabled = given->find(setting::kSecondWebAccountEnabled);
    const auto password = given->find(Second().PasswordAddress());
    if (enabled == given->end() && password == given->end()) return false;
    const bool on = enabled != given->end() ? SwitchesOn(enabled->second) : Second().IsEnabled();
    // An empty password keeps the stored one.
    const bool givesPassword = password != given->end() && !password->second.empty();
    return RefusesSecondAccount(on, givesPassword ? password->second : ReadSetting(Second().PasswordAddress()));
}

std::string WebAccount::HashPassword(std::string_view password) {
    return Hash(MD5Encrypt(password), RandomText(32, "0123456789abcdef"), kIterations);
}

bool fcgiCom::WithRightPwd(std::string_view body, std::string& userName) {
    bool named = false;
    for (const auto& [name, value] : PostedPairs(body)) {
        if (name == "cUserName") {
            userName = value;
            named = true;
        } else if (name == "cCurrentPasswd") {
            if (!named) return false;
            if (WebAccount::WithPasswordDigest(userName, MD5Encrypt(value))) return true;
            rl_log_err("original password incorrect! will return");
            return false;
        }
    }
    rl_log_err("%s-%d,original password is empty", __func__, 2053);
    return false;
}
