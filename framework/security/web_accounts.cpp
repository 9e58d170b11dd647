#include "framework/security/web_accounts.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/http/pairs.h"
#include "framework/security/digests.h"
#include "platform/include/rl.h"
#include "platform/include/util/text.h"

namespace {

// A hashed password is "pbkdf2-sha256$ITERATIONS$SALT$HASH".
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kIterations = 50'000;  // about a second on the door station's processor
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

}  // namespace

std::optional<WebAccount> WebAccount::Find(std::string_view name) {
    for (const WebAccount& account : {First(), Second()}) {
        if (!name.empty() && account.Name() == name) return account;
    }
    return std::nullopt;
}

bool WebAccount::IsEnabled() const {
    return m_name == setting::kFirstWebAccount || ReadNumber(setting::kSecondWebAccountEnabled, 1) != 0;
}

bool WebAccount::HasPasswordDigest(std::string_view digest) const {
    const std::string stored = ReadSetting(PasswordAddress());
    const auto parts = util::Split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme) return SecretsAreEqual(MD5Encrypt(stored), digest);

    const int iterations = util::ToInt(parts[1]);
    if (iterations < 1 || iterations > kMaxIterations) return false;
    return SecretsAreEqual(Hash(digest, std::string(parts[2]), iterations), stored);
}

bool WebAccount::HasPassword(std::string_view password) const { return HasPasswordDigest(MD5Encrypt(password)); }

bool WebAccount::IsLongEnough(std::string_view password) {
    const auto starts = std::ranges::count_if(password, [](char byte) { return (byte & 0xC0) != 0x80; });
    return static_cast<size_t>(starts) >= kShortestPassword;  // UTF-8 characters, not bytes
}

bool WebAccount::GivesShortPassword(std::string_view settingsFile) {
    const WebAccount accounts[] = {First(), Second()};
    std::optional<std::string> given[std::size(accounts)];
    for (const std::string_view rawLine : util::Split(settingsFile, '\n')) {
        const std::string_view line = util::Trim(rawLine);
        const size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos) continue;
        std::vector<std::string_view> words = util::Split(line.substr(0, equals), ' ');
        std::erase(words, "");
        if (words.size() < 2) continue;
        const Address address{static_cast<Section>(util::ParseInt(words[0]).value_or(-1)),
                              util::ParseInt(words[1]).value_or(-1)};
        for (size_t i = 0; i < std::size(accounts); ++i) {
            if (address == accounts[i].PasswordAddress())
                given[i] = util::UnescapeLine(util::Trim(line.substr(equals + 1)));
        }
    }
    for (size_t i = 0; i < std::size(accounts); ++i) {
        const bool keeps = !given[i] || given[i]->empty() || *given[i] == ReadSetting(accounts[i].PasswordAddress());
        if (!keeps && !IsLongEnough(*given[i])) return true;
    }
    return false;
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
            const auto account = WebAccount::Find(userName);
            if (account && account->HasPassword(value)) return true;
            rl_log_err("original password incorrect! will return");
            return false;
        }
    }
    rl_log_err("%s-%d,original password is empty", __func__, 2053);
    return false;
}
