// The wired network: how the LAN port gets its address, the PC port and its DHCP server, and the host name.
#include <algorithm>

#include "framework/pages/network_checks.h"
#include "framework/pages/page.h"

namespace {

constexpr Address kLanVlan{Section::Network, 128};
constexpr Address kPcVlan{Section::Network, 131};

constexpr PageItem kItems[] = {
    {"HostName", setting::kHostName, Kind::Host},
    {"LANPortType", {Section::Network, 1}},
    {"LANIPAddr", {Section::Network, 2}, Kind::Ipv4},
    {"LANSubnetMask", {Section::Network, 3}, Kind::Ipv4},
    {"DefaultGateWay", {Section::Network, 4}, Kind::Ipv4},
    {"PrimaryDNS", {Section::Network, 5}, Kind::Ipv4},
    {"SecondryDNS", {Section::Network, 6}, Kind::Ipv4},
    {"PPPOEUserName", {Section::Network, 16}},
    {"LANPortConnection"},
    {"PCPortType", {Section::Network, 32}},
    {"RouterIPAddr", {Section::Network, 33}, Kind::Ipv4},
    {"RouterSubnetMask", {Section::Network, 34}, Kind::Ipv4},
    {"DHCPServerStatus", {Section::Network, 35}},
    {"StartIPAddr", {Section::Network, 36}, Kind::Ipv4},
    {"EndIPAddr", {Section::Network, 37}, Kind::Ipv4},
    {"PCPortConnection"},
    {"PPPOEUserPwd", {Section::Network, 17}, Item::Secret | Item::Base64},
};

constexpr size_t kMaxAddressLength = 63;

// The LAN address, mask and gateway of a post, each as its last pair gives it.
struct LanAddress {
    std::string address;
    std::string mask;
    std::string gateway;

    static LanAddress Posted(std::string_view body) {
        LanAddress posted;
        for (const auto& [name, value] : PostedPairs(body)) {
            std::string* field = name == "cLANIPAddr"        ? &posted.address
                                 : name == "cLANSubnetMask"  ? &posted.mask
                                 : name == "cDefaultGateWay" ? &posted.gateway
                                                             : nullptr;
            if (field != nullptr) *field = value.substr(0, kMaxAddressLength);
        }
        return posted;
    }

    // A form that posts none of the three is not checked. The mask and the address are checked together, so a
    // gateway alone fails. That each is an address, the kinds of their items say.
    bool IsAcceptable() const {
        if (address.empty() && mask.empty() && gateway.empty()) return true;
        return fcgiCom::CheckSubnetMask(address, mask);
    }
};

std::string WithoutPair(std::string_view body, std::string_view unwanted) {
    std::string rest;
    for (const auto& [name, value] : EscapedPairs(body)) {
        if (name != unwanted) rest.append(name).append("=").append(value).append("&");
    }
    return rest;
}

class CNetworkBModel : public CModelBase {
public:
    CNetworkBModel() : CModelBase(2, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("CheckIpResult", m_checkIpResult, values);
        values.Put("VLANLANActive", ReadSetting(kLanVlan));
        values.Put("VLANPCActive", ReadSetting(kPcVlan));
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        rl_log_info("enter networkB model set cfg data, need to check IP address & subnet mask");
        if (!LanAddress::Posted(body).IsAcceptable()) {
            rl_log_info("%s Set wrong subnet mask", "SetCfgData");
            return result::kFailed;
        }
        const auto pairs = PostedPairs(body);
        const bool needsReboot = std::ranges::any_of(pairs, [](const Pair& pair) { return pair.name == kNeedReboot; });

        // The network service wants its section at once; the completion below then saves the host name as well.
        ChangedSections changed;
        for (const auto& [name, value] : pairs) Store(name, value, changed);
        if (!changed.Empty()) {
            if (changed.Save() != result::kOk) return result::kFailed;
            BroadcastSection(Section::Network);
        }
        // Without the password, which the first pass has stored decoded.
        const int completed =
            SetCfgDataComplete(needsReboot ? kNeedReboot : "CNetworkBModel", WithoutPair(body, "cPPPOEUserPwd"));
        return needsReboot && completed == result::kOk ? result::kNeedsReboot : completed;
    }

private:
    PageResult m_checkIpResult;  // nothing sets it: the check's result is the save's
};

using CNetworkBView = PlainView<2, "networkB">;

}  // namespace

EXPORT_SERVLET(createNetworkBModel, CNetworkBModel)
EXPORT_SERVLET(createNetworkBView, CNetworkBView)
