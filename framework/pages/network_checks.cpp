#include "framework/pages/network_checks.h"

#include <arpa/inet.h>

#include <bit>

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

void GetUsedPorts(PortType type, int exceptAccount, PageValueMap& values) {
    constexpr const char* kKeys[] = {"PortTypeSIP", "PortTypeSNMP", "PortTypeRTP", "PortTypeALL"};
    constexpr Address kSnmpPort{Section::Network, 149};
    constexpr Address kLowestRtpPort{Section::Network, 81};
    constexpr Address kHighestRtpPort{Section::Network, 80};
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

}  // namespace fcgiCom

std::string ParseMacToShort(std::string mac) {
    std::erase(mac, ':');
    return mac;
}
