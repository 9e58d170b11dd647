// The device's logs and process table as bare text for the browser, and the page that sets the log level.
#include <filesystem>

#include "framework/http/replies.h"
#include "framework/pages/page.h"
#include "platform/include/util/files.h"
#include "platform/include/util/handles.h"

namespace {

constexpr size_t kMessageFileLimit = 112640;
constexpr size_t kProvisioningLogLimit = 51200;
constexpr const char* kProvisioningLogs[] = {"/config/AutopLog/CurrentFail.log", "/config/AutopLog/LastFail.log"};
constexpr size_t kLineSize = 2048;

using Pipe = util::Owned<FILE, pclose>;

// The whole file, when it is smaller than `limit`. Anyone who reaches the device can write into its log, so the text
// is escaped before a page shows it.
std::optional<std::string> ReadLog(const std::string& path, size_t limit, const char* tooLarge) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        rl_log_info("%s open file failed %s", "ReadLog", path.c_str());
        return std::nullopt;
    }
    auto text = size < limit ? util::ReadFile(path) : std::nullopt;
    if (!text || text->size() >= limit) {
        rl_log_err(tooLarge, "ReadLog", static_cast<int>(size));
        return std::nullopt;
    }
    return fcgiCom::EscapeHtml(*text);
}

// Each line escaped and followed by "<br>", which the page shows as a line break.
std::string CommandOutput(const char* command) {
    const Pipe pipe(popen(command, "r"));
    if (!pipe) {
        rl_log_err("%s popen failed", "OpenCmdPipe");
        return "";
    }
    std::string output;
    std::array<char, kLineSize> line{};
    while (fgets(line.data(), line.size(), pipe.get()) != nullptr) output += fcgiCom::EscapeHtml(line.data()) + "<br>";
    return output;
}

class CLogModel : public CModelBase {
public:
    CLogModel() : CModelBase(0) {}

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        rl_log_debug("CLogModel::%s debug divName is %s", "GetDivCfgData", divName.c_str());
        std::optional<std::string> log;
        if (divName.starts_with("divMessages")) {
            const std::string name = divName.substr(3);
            // A plain name, so that no file outside "/tmp" can be read.
            if (util::IsPlainFileName(name)) {
                log = ReadLog("/tmp/" + name, kMessageFileLimit, "%s tmpLogSize is too large logSize=%d");
            }
        }
        for (int which = 0; which < 2; ++which) {
            if (divName != (which == 0 ? "divAutoPFailedInfoCur" : "divAutoPFailedInfoLast")) continue;
            rl_log_info("%s dest get autop Message name is %s", "GetAutoPFailedInfo", kProvisioningLogs[which]);
            log = ReadLog(kProvisioningLogs[which], kProvisioningLogLimit, "%s nAutoPLogSize is too large logSize=%d");
        }
        if (log) values.Put("SysLogCont", *log);
        if (divName == "divTopInfo") values.Put("TopInfoCont", CommandOutput("top -n1 -b"));
        if (divName == "divPsInfo") values.Put("PsInfoCont", CommandOutput("ps"));
        return result::kOk;
    }
};

// The values alone, one a line, without their keys.
class CLogDivView : public CHttpViewBase {
public:
    CLogDivView() : CHttpViewBase(0, "") {}

    int ResponseDivCont(PageValueMap& values) override {
        std::string reply(kHtmlHeader);
        for (const auto& [key, value] : values) {
            reply.append(value).append("\n");
            rl_log_debug("%s response div OK %s", "ResponseDivCont", key.c_str());
        }
        fcgiCom::WriteReply(reply);
        return 0;
    }
};

class CSysLogPageModel : public CModelBase {
public:
    CSysLogPageModel() : CModelBase(0) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("LogLevelForTuning", ReadNumber(setting::kLogLevel, RL_ERR));
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        const auto level = PostedValue(body, "cLogLevelForTuning");
        if (!level) return result::kOk;
        return ResetWebLogLevel(util::ToInt(*level));
    }

    // Here at once, and in the other processes through their message handlers; a level that cannot be saved is taken
    // back and applies nowhere.
    static int ResetWebLogLevel(int level) {
        ChangedSections changed;
        changed.Set(setting::kLogLevel, std::to_string(level));
        if (const int saved = changed.Save(); saved != result::kOk) return saved;
        rl_log_reset_level(level);
        Broadcast(Message::LogLevelChanged, level);
        return result::kOk;
    }
};

using CSysLogPageView = PlainView<0, "syslog">;

}  // namespace

EXPORT_SERVLET(createLogModel, CLogModel)
EXPORT_SERVLET(createLogDivView, CLogDivView)
EXPORT_SERVLET(createSysLogPageModel, CSysLogPageModel)
EXPORT_SERVLET(createSysLogPageView, CSysLogPageView)
