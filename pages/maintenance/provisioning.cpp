// Provisioning, the scheduled reboot, the system log and the capture settings; provisioning at once, and the downloads
// of logs, capture and configuration, and the import of a configuration.
#include <algorithm>
#include <thread>
#include <vector>

#include "framework/messages/msg_action.h"
#include "framework/pages/page.h"
#include "framework/security/web_accounts.h"
#include "framework/servlets/roles.h"
#include "framework/sessions/session_manager.h"
#include "framework/uploads/files.h"
#include "platform/include/cfg_backup.h"

namespace {

constexpr PageItem kItems[] = {
    {"DHCPCustomOption", {Section::Provisioning, 97}},
    {"DHCPCustomOptionType", {Section::Provisioning, 98}},
    {"DHCPOptionValue", {Section::Provisioning, 99}},
    {"ManualUpdateURL", {Section::Provisioning, 1}, Item::Escaped, Kind::Url},
    {"ServerUserName", {Section::Provisioning, 2}},
    {"ZeroSpTouchActive"},
    {"ZeroSpTouchWaitTime"},
    {"PNPConfig", {Section::Provisioning, 48}},
    {"WhenToCheckNewFirm", {Section::Provisioning, 16}},
    {"ScheduleDayOfWeek", {Section::Provisioning, 17}},
    {"ScheduleSomeDayOfWeek", {Section::Provisioning, 21}},
    {"ScheduleHourOfDay", {Section::Provisioning, 18}},
    {"ScheduleMinOfHour", {Section::Provisioning, 19}},
    {"ScheduleSecOfMin", {Section::Provisioning, 20}},
    {"SystemLogLevel", setting::kLogLevel},
    {"RemoteSystemLog", {Section::Device, 161}},
    {"RemoteSystemServer", {Section::Device, 162}, Kind::Host},
    {"PCAPEnableRefresh", {Section::Device, 2080}},
    {"PCAPPortFilter", {Section::Device, 2081}, Kind::Digits},
    {"RebootMode", {Section::Provisioning, 22}},
    {"RebootScheduleDayOfWeek", {Section::Provisioning, 23}},
    {"RebootScheduleHourOfDay", {Section::Provisioning, 24}},
    {"ServerPwd", {Section::Provisioning, 3}, Item::Secret | Item::Base64},
    {"CommonAESKey", setting::kCommonAesKey, Item::Secret | Item::Base64},
    {"MACAESKey", {Section::Provisioning, 33}, Item::Secret | Item::Base64},
};

// The stored digests of the provisioning files, which make the next run fetch them whole.
constexpr Address kMd5Digests[] = {{Section::Provisioning, 65}, {Section::Provisioning, 66}};

constexpr int kProvisioningStarted = 101;
constexpr int kNothingToShow = 6;        // the provisioning status at rest
constexpr int kOpensSecondAccount = -3;  // a settings file that would switch "user" on with the first password
constexpr int kPollsBeforeGivingUp = 1200;
constexpr const char* kTimedOutReason = "2;";

constexpr const char* kLogFolder = "/tmp/SysLogs";
constexpr const char* kLogArchive = "PhoneLog.tgz";
constexpr const char* kCaptureFile = "/tmp/download/phone.pcap";
constexpr const char* kTemplateFile = "/tmp/autop_config_template.conf";
constexpr const char* kTemplateName = "autop_config_template.cfg";
constexpr const char* kPageFolder = "/app/resources/www/htdocs/html/";

// The name under which a page uploads a configuration: letters, digits and dots.
bool IsUploadName(std::string_view name) {
    return !name.empty() &&
           std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; });
}

// Packs the log files; there must be one at least, and each must be copied whole.
std::string ExportLog() {
    util::Remove(kLogFolder);
    if (!util::MakeFolders(kLogFolder)) {
        rl_log_err("mkdir tmp log dir failed");
        return NoExport(kLogArchive);
    }
    std::vector<std::string> names = util::ListFolder("/tmp");
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("Message"); });
    const auto copy = [](const std::string& name) {
        return util::CopyFile("/tmp/" + name, std::string(kLogFolder) + "/" + name);
    };
    if (names.empty() || !std::ranges::all_of(names, copy)) {
        rl_log_err("copy files to tmp log dir");
        return NoExport(kLogArchive);
    }
    std::string link = ExportPacked(kLogFolder, kLogArchive);
    util::Remove(kLogFolder);
    return link;
}

std::string ExportTemplate() {
    const int result = export_autop_profile();
    const std::string move = util::Format("busybox mv %s %s../download/%s", kTemplateFile, kPageFolder, kTemplateName);
    const int moved = rl_system_ex(move.c_str(), 10, 3);
    util::Remove(kTemplateFile);
    if (result != 0 || moved != 0) {
        rl_log_err("export autop template failed %d", result != 0 ? result : moved);
        return NoExport(kTemplateName);  // the move may have brought an earlier one
    }
    return DownloadLink(kTemplateName);
}

class CUpgradeAModel : public CModelBase, public StatusPollTarget {
public:
    CUpgradeAModel() : CModelBase(18, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("PCAPStatusNow", pcap_thread_status.load());
        values.Put("AutoPStatus", std::exchange(*m_provisioningShown, kNothingToShow));
        SetResultCodeOfPage("ImportConfigResult", m_importResult, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        bool save = false;
        bool provision = false;
        bool reboot = false;
        int cleared = result::kOk;
        int remoteLogChanges = 0;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cClearMD5") {
                cleared = ClearDigests();
                continue;
            }
            provision = provision || (name == "cAUTOPNow" && value == "true");
            reboot = reboot || name == "cSystemLogLevel";
            if (name == "cRemoteSystemLog" || name == "cRemoteSystemServer") ++remoteLogChanges;
            save = save || (name != "SubmitData" && name != "Operation" && name != "cAUTOPNow");
        }
        // The syslog process takes up the new server at once, and so only once it is saved.
        const auto tellSyslog = [remoteLogChanges] {
            for (int i = 0; i < remoteLogChanges; ++i) Send(Process::Syslog, Message::RemoteLogChanged);
        };
        const int saved = save ? SetCfgDataComplete("CUpgradeAModel", body, 0, tellSyslog) : result::kOk;
        const int started = provision ? ProvisionNow() : result::kOk;
        // A setting that could not be saved would be gone after the reboot.
        if (saved != result::kOk || cleared != result::kOk) return result::kFailed;
        if (reboot) return result::kNeedsReboot;
        if (provision) return started;
        return saved;
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divExportLog") values.Put("ExportLog_Div", ExportLog());
        if (divName == "divExportPCAP") {
            const bool captured = util::Exists(kCaptureFile);
            if (!captured) rl_log_err("PCAP File is not exist!");
            values.Put("ExportPCAP_Div", captured ? DownloadLink("phone.pcap") : "");
        }
        if (divName == "divExportConfig") PutConfigExport(values, /*encrypted=*/true);
        if (divName == "divExportConfigUnencry") PutConfigExport(values, /*encrypted=*/false);
        if (divName == "divExportAutopTemplate") values.Put("ExportConfig_Div", ExportTemplate());
        if (divName == "divUpgradeStatus") PollProvisioning(values);
        return result::kOk;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        const std::string& fileName = file.name;
        rl_log_info("CUpgradeAModel::%s fileName = %s destUpFile=%s", "SaveUploadFile", fileName.c_str(), kind.c_str());
        if (!IsUploadName(kind)) return result::kFailed;
        // Removed again once it has been imported.
        const auto upload = StagedUpload::Named(kind, file);
        if (!upload) return RefusalOf(file, result::kFailed);
        const size_t dot = fileName.rfind('.');
        if (fileName.empty()) return result::kFailed;
        if (dot == std::string::npos) {
            rl_log_info("parse pq format wrong");
            return result::kFailed;
        }
        if (fileName.substr(dot + 1) == "tgz") {
            const int result = cfg_import_config(upload.Path().c_str());
            if (result != 0) rl_log_err("import the whole config result is %d", result);
            m_importResult = result == 0 ? 1 : RefusalOf(file, -1);
        } else if (file.size > WebAccount::kLargestSettingsFile) {
            m_importResult = result::kTooLarge;
        } else if (const std::string settings = util::ReadFile(file.path).value_or("");
                   WebAccount::GivesShortPassword(settings)) {
            m_importResult = -1;
        } else if (WebAccount::LeavesSecondAccountOpen(settings)) {
            m_importResult = kOpensSecondAccount;
        } else {
            char report[CFG_IMPORT_REPORT_SIZE] = "";
            m_importResult = cfg_import_config_to_local(upload.Path().c_str(), report) == 0 ? 1 : RefusalOf(file, -1);
        }
        return m_importResult;
    }

    // A backup is unpacked by the store as it is read; only a settings file is read whole, and refused above its
    // largest.
    size_t LargestUpload(const std::string& /*kind*/) const override { return kAnySize; }

private:
    // The whole section is saved, with whatever else of it was set before.
    static int ClearDigests() {
        rl_log_info("clear MD5 %s", "SetCfgData");
        ChangedSections changed;
        for (const Address digest : kMd5Digests) changed.Set(digest, "");
        return changed.SaveAndBroadcast();
    }

    int ProvisionNow() {
        if (GetDeviceStatus() == DeviceStatus::Talking) {
            m_provisioningShown = -1;
            return result::kOk;
        }
        // Held until the check is set, so that no state that the provisioning process sends back comes before it.
        const StatusLock lock;
        try {
            std::thread([] {
                Send(Process::Provisioning, Message::ProvisionNow);
                rl_log_info("%s Web Send IPC Message to AutoP", "ProvisionNow");
            }).detach();
        } catch (const std::system_error&) {
            m_provisioningShown = kNothingToShow;
            rl_log_err("start send message to autop thread(delay send) failed!");
            return result::kFailed;
        }
        rl_log_info("reset web autop state before sending message to autop!");
        CIPCMsgAction::s_iAutoPCheck = AutoPCheck::Requested;
        m_provisioningShown = static_cast<int>(AutoPCheck::Requested);
        CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::Provisioning;
        m_polls = 0;
        return kProvisioningStarted;
    }

    // A final state is told by one poll only.
    void PollProvisioning(PageValueMap& values) {
        const AutoPCheck check = CIPCMsgAction::s_iAutoPCheck;
        const int shown = static_cast<int>(check);
        if (check == AutoPCheck::Running || check == AutoPCheck::Requested) {
            if (check == AutoPCheck::Requested && ++m_polls >= kPollsBeforeGivingUp) {
                const StatusLock lock;
                CIPCMsgAction::s_iAutoPCheck = AutoPCheck::Idle;
                m_polls = 0;
                values.Put("AutoPFaildReason_Div", kTimedOutReason);
                values.Put("AutoPStatus_Div", static_cast<int>(AutoPCheck::Failed));
                return;
            }
            values.Put("AutoPStatus_Div", shown);
            return;
        }
        const StatusLock lock;
        if (check == AutoPCheck::Failed) {
            std::string& reason = CIPCMsgAction::GetInstance()->m_autoPFailureReason;
            rl_log_err("autop failed reason %s", reason.c_str());
            values.Put("AutoPFaildReason_Div", std::exchange(reason, ""));
        }
        CIPCMsgAction::s_iAutoPCheck = AutoPCheck::Idle;
        rl_log_info("reset autop state");
        values.Put("AutoPStatus_Div", shown);
    }

    PerSession<int> m_provisioningShown{kNothingToShow};
    PageResult m_importResult;
    int m_polls = 0;
};

using CUpgradeAView = PlainView<18, "upgradeA">;

}  // namespace

EXPORT_SERVLET(createUpgradeAModel, CUpgradeAModel)
EXPORT_SERVLET(createUpgradeAView, CUpgradeAView)
