// The provisioning process: fetches a configuration file from the provisioning server when the web process asks, and
// says how that went.
#include <algorithm>

#include "platform/include/cfg_backup.h"
#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "platform/include/util/files.h"
#include "simulator/common/peer.h"

namespace {

constexpr Address kServerUrl{Section::Provisioning, 1};
constexpr const char* kFetched = "/tmp/autop-fetched.cfg";
constexpr int kFetchSeconds = 20;

void Report(ProvisioningReport report, const std::string& reason = "") {
    if (reason.empty()) {
        Send(Process::Web, Message::ProvisioningState, static_cast<int>(report));
    } else {
        SendText(Process::Web, Message::ProvisioningState, reason, static_cast<int>(report));
    }
}

// Only a URL of the forms that a server is given by: no character that the shell would read.
bool IsPlainUrl(const std::string& url) {
    // The fixed beginnings also keep the URL from being read as an option of wget. Some allowed
    // characters, such as & and ?, mean something to the shell, so the URL must stay in the single
    // quotes that Provision puts around it; a quote, a space or a backslash is refused.
    return (url.starts_with("http://") || url.starts_with("https://") || url.starts_with("ftp://")) &&
           std::ranges::all_of(url, [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) ||
                      std::string_view(":/.-_~%?=&@+,").find(c) != std::string_view::npos;
           });
}

void Provision() {
    const std::string url = ReadSetting(kServerUrl);
    if (url.empty()) return Report(ProvisioningReport::Failed, "No provisioning server is set.");
    if (!IsPlainUrl(url)) return Report(ProvisioningReport::Failed, "The provisioning server's URL is not valid.");

    // A file left from an earlier run must not pass for this fetch.
    util::Remove(kFetched);
    const std::string fetch = "busybox wget -q -T 10 -O " + std::string(kFetched) + " '" + url + "'";
    if (rl_system_ex(fetch.c_str(), kFetchSeconds, RL_INFO) != 0) {
        // A failed fetch may leave part of the file.
        util::Remove(kFetched);
        return Report(ProvisioningReport::Failed, "Nothing was fetched: " + url + " could not be reached.");
    }
    char report[CFG_IMPORT_REPORT_SIZE] = "";
    const int imported = cfg_import_config_to_local(kFetched, report);
    // Removed before the result is looked at, so that neither outcome leaves the file behind.
    util::Remove(kFetched);
    if (imported != 0) return Report(ProvisioningReport::Failed, "The fetched file holds no settings.");
    Report(ProvisioningReport::Applied);
}

const sim::OnMessage kProvisionNow(Message::ProvisionNow, [](const IPC_MSG& /*message*/) {
    // Checked before the status is changed, because the last step sets it to Free and would
    // otherwise wipe out a call or an upgrade in progress.
    const DeviceStatus before = GetDeviceStatus();
    if (before == DeviceStatus::Talking || IsUpgrading(before))
        return Report(ProvisioningReport::Failed, "The door station is busy.");
    SetDeviceStatus(DeviceStatus::Provisioning);
    Report(ProvisioningReport::Running);
    // Sends one final report, Failed or Applied, on each of its ways out. It runs inside the
    // reaction, so this process's ticks and control commands wait until it returns.
    Provision();
    SetDeviceStatus(DeviceStatus::Free);
});

}  // namespace

int main() { return sim::RunPeer(Process::Provisioning, "autop"); }
