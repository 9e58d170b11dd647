// The home page: what the device is, and how it is connected now.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "platform/include/util/files.h"

namespace {

constexpr PageItem kItems[] = {
    {"ProductName", setting::kProductName},
    {"HardwareModel", {Section::Status, 7}},
    {"MACAddress", setting::kMacAddress},
    {"FirmwareVersion", setting::kFirmwareVersion},
    {"HardwareVersion", setting::kHardwareVersion},
    {"LANPortType", {Section::Network, 1}},
    {"LANIPAddr", {Section::Status, 21}},
    {"LANSubnetMask", {Section::Status, 22}},
    {"LANGateWay", {Section::Status, 23}},
    {"LANLinkStatus", {Section::Status, 19}},
    {"HostName", setting::kHostName},
    {"DomainName", {Section::Status, 18}},
    {"PrimaryDNS", {Section::Status, 24}},
    {"SecondryDNS", {Section::Status, 25}},
    {"PrimaryNTP", {Section::Device, 66}},
    {"SecondryNTP", {Section::Device, 67}},
    {"PCDeviceType", {Section::Network, 32}},
    {"PCPortIPAddr", {Section::Network, 33}},
    {"DHCPServerStatus", {Section::Network, 35}},
    {"DeviceCode", {Section::Status, 256}},
};

constexpr int kUserNameKey = 4;
constexpr int kFirstServerKey = 16;

std::string CameraName() {
    const auto file = util::ReadFile("/tmp/camera");
    if (!file) return "NULL";
    std::string name = file->substr(0, CFG_VALUE_SIZE - 1);
    if (name.ends_with('\n')) name.pop_back();
    return name;
}

class CStatusModel : public CModelBase {
public:
    CStatusModel() : CModelBase(1, kItems) {}

    int SetCfgData(std::string& /*body*/) override { return result::kOk; }

    int GetCfgData(PageValueMap& values) override {
        std::vector<Cell> names;
        std::vector<Cell> servers;
        std::vector<Cell> states;
        for (int account = 0; account < kSipAccounts; ++account) {
            names.push_back(Cell::Escaped(ReadSetting({AccountSection(account), kUserNameKey})));
            servers.emplace_back(ReadSetting({AccountSection(account), kFirstServerKey}));
            states.emplace_back(ReadSetting(setting::kRegistrationState + account));
        }
        values.Put("AccountNum", kSipAccounts);
        values.Put("AccountName", JoinCells(names));
        values.Put("AccountServer", JoinCells(servers));
        values.Put("AccountStatus", JoinCells(states));
        values.Put("CameraName", CameraName());
        return CModelBase::GetCfgData(values);
    }
};

using CStatusView = PlainView<1, "status">;

}  // namespace

EXPORT_SERVLET(createStatusModel, CStatusModel)
EXPORT_SERVLET(createStatusView, CStatusView)
