#include "framework/pages/network_checks.h"

#include <arpa/inet.h>

#include <algorithm>
#include <bit>
#include <cctype>

#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "platform/include/util/handles.h"
#include "platform/include/util/text.h"

namespace fcgiCom {

bool CheckSubnetMask(const std::string& ip, const std::string& mask) {
    // A text that is no address reads as 255.255.255.255.
    const uint32_t address = ntohl(inet_addr(ip.c_str()));
    const uint32_t bits = ntohl(inet_addr(mask.c_str()));
    const int prefix = std::countl_one(bits);
    return prefix >= 1 && prefix <= 30 && prefix + std::countr_zero(bits) == 32 && (address & bits) != address;
}

bool IsIPAddrStrRaw(const std::string& text) {
    const bool startsWrong = text.find_first_not_of("0123456789abcdefABCDEF:") == 0;
    if (!startsWrong && text.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos) return true;
    rl_log_err("%s is invalid ip addr str format!", (startsWrong ? text.substr(0, 1) : text).c_str());
    return false;
}

bool IsLANPortTypeStr(const std::string& text) {
    if (text == "0" || text == "1" || text == "2") return true;
    rl_log_err("%s is invalid LAN port type!", text.c_str());
    return false;
}

bool IsPortAvailable(int port) {
    if (port < 0 || port > UINT16_MAX) return false;
    const util::Descriptor probe(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in everywhere{AF_INET, htons(static_cast<uint16_t>(port)), {INADDR_ANY}, {}};
    return probe && bind(probe.Get(), reinterpret_cast<const sockaddr*>(&everywhere), sizeof everywhere) == 0;
}

namespace {

constexpr Address kLowestRtpPort{Section::Network, 81};
constexpr Address kHighestRtpPort{Section::Network, 80};

}  // namespace

void GetUsedPorts(PortType type, int exceptAccount, PageValueMap& values) {
    constexpr const char* kKeys[] = {"PortTypeSIP", "PortTypeSNMP", "PortTypeRTP", "PortTypeALL"};
    constexpr Address kSnmpPort{Section::Network, 149};
    constexpr int kLowestSipPortKey = 28;

    std::string list;
    const auto add = [&](Address low, Address high) {
        list += util::Format("%d~%d&", ReadNumber(low), ReadNumber(high));
    };
    if (type != PortType::Snmp) add(kSnmpPort, kSnmpPort);
    if (type != PortType::Rtp) add(kLowestRtpPort, kHighestRtpPort);
    for (int account = 0; account < kSipAccounts; ++account) {
        const Address low{AccountSection(account), kLowestSipPortKey};
        if (account != exceptAccount) add(low, low + 1);
    }
    values.Put(kKeys[static_cast<int>(type)], list + "5060~5060&5061~5061&");
}

bool IsRtpRangeInOrder(const std::vector<Pair>& pairs) {
    const auto last = [&](std::string_view name, Address stored) {
        const auto posted =
            std::find_if(pairs.rbegin(), pairs.rend(), [&](const Pair& pair) { return pair.name == name; });
        return util::ToInt(posted == pairs.rend() ? ReadSetting(stored) : posted->value);
    };
    if (last("cMinRTPPort", kLowestRtpPort) <= last("cMaxRTPPort", kHighestRtpPort)) return true;
    rl_log_info("the lowest RTP port lies above the highest");
    return false;
}

}  // namespace fcgiCom

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool IsNumberIn(std::string_view text, int lowest, int highest) {
    const bool digits =
        !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string_view::npos;
    const int number = digits ? util::ToInt(text) : -1;
    return number >= lowest && number <= highest;
}

// A resolver takes a name of at most 253 characters, in labels of at most 63.
constexpr size_t kMaxHostName = 253;
constexpr size_t kMaxLabel = 63;

// The name or address, without the port that may follow it.
std::string_view WithoutPort(std::string_view text) {
    if (text.starts_with('[')) return text.substr(0, text.find(']'));
    const size_t colon = text.find(':');
    return colon != std::string_view::npos && colon == text.rfind(':') ? text.substr(0, colon) : text;
}

bool IsHost(std::string_view text) {
    const bool characters = std::ranges::all_of(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("_.-:[]").find(c) != std::string_view::npos;
    });
    const std::string_view name = WithoutPort(text);
    return characters && name.size() <= kMaxHostName &&
           std::ranges::all_of(util::Split(name, '.'),
                               [](std::string_view label) { return label.size() <= kMaxLabel; });
}

bool IsUrl(std::string_view text) {
    const size_t colon = text.find("://");
    const std::string_view scheme = text.substr(0, colon);
    const bool schemeRight =
        colon != std::string_view::npos && !scheme.empty() &&
        std::isalpha(static_cast<unsigned char>(scheme[0])) != 0 && std::ranges::all_of(scheme, [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '.' || c == '-';
        });
    return schemeRight && colon + 3 < text.size() && text[colon + 3] != ' ';
}

}  // namespace

bool IsOfKind(Kind kind, std::string_view value) {
    if (value.size() >= CFG_VALUE_SIZE) return false;
    if (kind == Kind::Lines) {
        return std::ranges::none_of(value, [](char c) { return IsControl(c) && c != '\r' && c != '\n' && c != '\t'; });
    }
    if (std::ranges::any_of(value, IsControl)) return false;
    if (value.empty()) return true;
    in_addr address{};
    switch (kind) {
        case Kind::Ipv4: return inet_pton(AF_INET, std::string(value).c_str(), &address) == 1;
        case Kind::Host: return IsHost(value);
        case Kind::Url: return IsUrl(value);
        case Kind::Digits: return value.find_first_not_of("0123456789") == std::string_view::npos;
        case Kind::Port: return IsNumberIn(value, 1, UINT16_MAX);
        case Kind::HighPort: return IsNumberIn(value, 1024, UINT16_MAX);
        case Kind::Dscp: return IsNumberIn(value, 0, 63);
        case Kind::VlanId: return IsNumberIn(value, 1, 4094);
        case Kind::Priority: return IsNumberIn(value, 0, 7);
        case Kind::Line:
        case Kind::Lines: return true;
    }
    return false;
}

std::string ParseMacToShort(std::string mac) {
    std::erase(mac, ':');
    return mac;
}
