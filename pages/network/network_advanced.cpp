// The network services beyond the LAN: LLDP, QoS, RTP ports, SNMP, VLANs, 802.1X, the web server, VPN, dynamic DNS,
// telnet, TR-069 and device discovery. Some of them are applied at once.
#include <algorithm>
#include <cstdlib>

#include "framework/pages/network_checks.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/sip_ports.h"

namespace {

constexpr Address kLanPortType{Section::Network, 1};

constexpr PageItem kItems[] = {
    {"LLDPActive", {Section::Network, 112}},
    {"PacketInterval", {Section::Network, 113}},
    {"VoiceQoS", {Section::Network, 97}, Kind::Dscp},
    {"SIPQoS", {Section::Network, 96}, Kind::Dscp},
    {"MaxRTPPort", {Section::Network, 80}, Kind::HighPort},
    {"MinRTPPort", {Section::Network, 81}, Kind::HighPort},
    {"SNMPActive", {Section::Network, 148}},
    {"SNMPPort", {Section::Network, 149}, Kind::Port},
    {"SNMPTrustedIPAddr", {Section::Network, 150}, Kind::Ipv4},
    {"WebType", {Section::Network, 144}},
    {"HttpPort", {Section::Network, 145}, Kind::Port},
    {"HttpsPort", {Section::Network, 146}, Kind::Port},
    {"VLANLANActive", {Section::Network, 128}},
    {"LANVID", {Section::Network, 129}, Kind::VlanId},
    {"LANPrior", {Section::Network, 130}, Kind::Priority},
    {"VLANPCActive", {Section::Network, 131}},
    {"Dot1xMode", {Section::Network, 64}},
    {"Dot1xIdentity", {Section::Network, 65}},
    {"PCVID", {Section::Network, 132}, Kind::VlanId},
    {"PCPrior", {Section::Network, 133}, Kind::Priority},
    {"VPNActive", {Section::Network, 147}},
    {"TR069Active", {Section::Tr069, 0}},
    {"TR069Version", {Section::Tr069, 1}},
    {"TR069ACSURL", {Section::Tr069, 16}, Kind::Url},
    {"TR069ACSUser", {Section::Tr069, 17}},
    {"TR069InformPerActive", {Section::Tr069, 19}},
    {"TR069InformPeriod", {Section::Tr069, 20}},
    {"TR069CPEURL", {Section::Tr069, 22}, Kind::Url},
    {"TR069CPEUser", {Section::Tr069, 23}},
    {"TelnetActive", {Section::Device, 1025}},
    {"VsipEnableAcl", {Section::Tr069, 512}},
    {"VsipIsOpenQos", {Section::Tr069, 513}},
    {"DDNSType", {Section::Network, 151}},
    {"DDNSProvider", {Section::Network, 152}},
    {"DDNSAccount", {Section::Network, 153}},
    {"DDNSDomainName", {Section::Network, 155}, Kind::Host},
    {"HttpEnable", {Section::Network, 156}},
    {"HttpsEnable", {Section::Network, 157}},
    {"DiscoveryMode", {Section::Door, 324}},
    {"ConnectType", {Section::Door, 323}},
    {"DeviceNodeAddress", {Section::Door, 274}},
    {"DeviceNodeExtension", {Section::Door, 275}},
    {"DeviceNodeLocation", {Section::Door, 278}},
    {"Dot1xPasswd", {Section::Network, 66}, Item::Secret},
    {"DDNSPwd", {Section::Network, 154}, Item::Secret},
    {"TR069ACSPWD", {Section::Tr069, 18}, Item::Secret | Item::Base64},
    {"TR069CPEPWD", {Section::Tr069, 24}, Item::Secret | Item::Base64},
};

constexpr std::string_view kQosItems[] = {"cVoiceQoS", "cSIPQoS", "cMaxRTPPort", "cMinRTPPort"};
constexpr std::string_view kLldpItems[] = {"cLLDPActive", "cPacketInterval"};
// A posted HttpsPort alone does not restart the web server.
constexpr std::string_view kWebServerItems[] = {"cHttpPort", "cHttpsEnable", "cHttpEnable"};

// The device's own dynamic DNS name is this, the end of its MAC address, and the domain of the default service.
constexpr const char* kDdnsPrefix = "dw";
constexpr const char* kDdnsDomain = "ddns.doorweb.example";

constexpr const char* kVpnFolder = "/config/openvpn/";
constexpr size_t kMaxVpnArchive = 51200;

enum VpnResult : int { kVpnStored = 1, kVpnRefused = -1, kVpnTooLarge = -3 };

bool IsOneOf(std::string_view name, const auto& names) { return std::ranges::find(names, name) != std::end(names); }

void RunScript(const char* script, const char* failure) {
    if (rl_system_ex(util::Format("sh %s", script).c_str(), 10, 2) != 0) rl_log_err("%s", failure);
}

std::string EasyDomainName() {
    const std::string mac = ParseMacToShort(ReadSetting(setting::kMacAddress));
    if (mac.empty()) return "";
    const std::string name = kDdnsPrefix + mac.substr(mac.size() - std::min<size_t>(mac.size(), 6)) + "." + kDdnsDomain;
    return name.substr(0, 63);
}

std::string SipPortsInUse() {
    static const auto* const ports =
        static_cast<const SipPorts*>(rl_shm_get(kSipPortsMemoryKey, sizeof(SipPorts), 1, 0));
    std::string list;
    for (int entry = 1; ports != nullptr && entry <= 3; ++entry) list += std::to_string(ports->entries[entry]) + "&";
    return list;
}

class CNetworkAModel : public CModelBase {
public:
    CNetworkAModel() : CModelBase(3, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("VPNCFGFileName", VpnConfigurationName());
        fcgiCom::GetUsedPorts(fcgiCom::PortType::Snmp, kSipAccounts, values);
        fcgiCom::GetUsedPorts(fcgiCom::PortType::Rtp, kSipAccounts, values);
        values.Put("DDNSEasyDomainName", EasyDomainName());
        SetResultCodeOfPage("VPNUploadResult", m_vpnResult, values);
        values.Put("LANPortType", ReadSetting(kLanPortType));
        values.Put("UpLimitOfLocalRTPPort", "65535");
        values.Put("LowLimitOfLocalRTPPort", "1024");
        values.Put("UpLimitOfQos", "63");
        values.Put("LowLimitOfQos", "0");
        values.Put("SipPortUsed", SipPortsInUse());
        return CModelBase::GetCfgData(values);
    }

    int GetDivCfgData(PageValueMap& /*values*/, const std::string& divName) override {
        rl_log_debug("%s has no fragment %s", "CNetworkAModel", divName.c_str());
        return result::kOk;
    }

    int SetCfgData(std::string& body) override {
        const auto pairs = PostedPairs(body);
        if (pairs.empty() || !fcgiCom::IsRtpRangeInOrder(pairs)) return result::kFailed;

        bool needsReboot = false;
        bool runQos = false;
        bool runSnmp = false;
        bool broadcast = false;
        bool restartWebServer = false;
        for (const auto& [name, value] : pairs) {
            needsReboot = needsReboot || name == kNeedReboot;
            runSnmp = runSnmp || name == "SNMPChanged";
            runQos = runQos || IsOneOf(name, kQosItems);
            broadcast = broadcast || (TransToCfgFun(Road::Save, name) && !IsOneOf(name, kLldpItems));
            restartWebServer = restartWebServer || IsOneOf(name, kWebServerItems);
        }

        ChangedSections changed;
        for (const auto& [name, value] : pairs) {
            if (name == "cLLDPActive" && value == "0")
                changed.AfterSave([] { rl_system_ex("killall -9 lldpd", 5, 3); });
            if (!Store(name, value, changed)) rl_log_info("not find a cfg_set function to call, name=%s", name.c_str());
        }
        const int saved = changed.Save();
        if (saved == result::kOk && broadcast) changed.Broadcast();

        if (runSnmp) RunScript("/app/scripts/snmp.sh", "invoke snmp script failed");
        if (runQos) RunScript("/app/scripts/qos.sh", "invoke qos script failed");
        // After this reply has gone out, both end; the device starts them again with the new settings.
        if (restartWebServer && saved == result::kOk) {
            // NOLINTNEXTLINE(cert-env33-c): it must outlive this process, which it ends
            if (std::system("sleep 3 && killall -9 fcgiserver.fcgi &&killall -9 lighttpd &") != 0) {
                rl_log_err("cannot restart the web server");
            }
        }
        if (saved != result::kOk) return saved;
        return needsReboot ? result::kNeedsReboot : result::kOk;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        rl_log_info("CNetworkAModel::%s fileName = %s destUpFile=%s", __func__, file.name.c_str(), kind.c_str());
        if (file.size == 0) return m_vpnResult = kVpnRefused;
        if (file.size > kMaxVpnArchive) {
            m_vpnResult = kVpnTooLarge;
            return kVpnRefused;
        }
        const bool plainName = !kind.empty() && std::ranges::all_of(kind, [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
        });
        if (!plainName) return kVpnRefused;

        // The old configuration stays unless the whole archive could be unpacked.
        const util::Scratch staged = util::Scratch::FolderBeside(kVpnFolder);
        if (!UnpackUpload(file, staged) || !util::ReplaceFolder(staged.Path(), kVpnFolder)) {
            rl_log_err("Save uploaded vpn config file failed!");
            return m_vpnResult = RefusalOf(file, kVpnRefused);
        }
        rl_log_info("CNetworkAModel::file uploaded!!!");
        return m_vpnResult = kVpnStored;
    }

    // What is larger is refused by the page itself, with its own words, and costs no memory on the way.
    size_t LargestUpload(const std::string& /*kind*/) const override { return kAnySize; }

private:
    // The first ".conf" file of the configuration, in the folder's order.
    static std::string VpnConfigurationName() {
        if (!util::Exists(kVpnFolder)) rl_log_debug("%s : dir /config/openvpn/ does not exist!", __func__);
        for (const std::string& name : util::ListFolder(kVpnFolder)) {
            if (name.size() >= 5 && name.ends_with(".conf")) return name;
        }
        return "";
    }

    PageResult m_vpnResult;
};

using CNetworkAView = PlainView<3, "networkA">;

}  // namespace

EXPORT_SERVLET(createNetworkAModel, CNetworkAModel)
EXPORT_SERVLET(createNetworkAView, CNetworkAView)
