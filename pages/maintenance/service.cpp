// The hidden service pages: audio tuning and the display's contrast, and the product mode, telnet and a ping test.
#include <algorithm>
#include <cctype>
#include <memory>

#include "framework/messages/msg_action.h"
#include "framework/pages/network_checks.h"
#include "framework/pages/page.h"
#include "framework/shell/common_data.h"
#include "framework/shell/shell_exec.h"
#include "platform/include/devctrl.h"

namespace {

constexpr PageItem kAudioItems[] = {
    {"HandFreeSendMidVol", {Section::Device, 275}}, {"HandFreeRecMidVol", {Section::Device, 274}},
    {"HandFreeToneMidVol", {Section::Device, 277}}, {"HeadsetSendMidVol", {Section::Device, 294}},
    {"HeadsetRecMidVol", {Section::Device, 293}},   {"HeadsetToneMidVol", {Section::Device, 296}},
    {"HandSetSendMidVol", {Section::Device, 307}},  {"HandSetRecMidVol", {Section::Device, 306}},
    {"HandSetToneMidVol", {Section::Device, 309}},
};

constexpr PageItem kInternalItems[] = {
    {"ProductModeActive", {Section::Device, 1024}},
    {"TelnetActive", {Section::Device, 1025}},
};

// The display's contrast lives in the persistent environment, which the display reads as it starts.
constexpr const char* kContrast = "LCDCONTRAST";

// A host name or an address, so that it can never change the command it is put into.
bool IsPingDestination(std::string_view destination) {
    return !destination.empty() && !destination.starts_with('-') && std::ranges::all_of(destination, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
    });
}

class CHiddenModel : public CModelBase {
public:
    CHiddenModel() : CModelBase(734, kAudioItems) {}

    int GetCfgData(PageValueMap& values) override {
        char contrast[CFG_VALUE_SIZE] = "";
        devctrl_get_value_from_env(kContrast, contrast, sizeof contrast);
        rl_log_debug("M8Q-Hidden Page:get current LCD contrast = %s", contrast);
        values.Put("Contrast", contrast);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        rl_log_debug("enter Hidden model set cfg data at line=%d", __LINE__);
        const std::vector<Pair> pairs = PostedPairs(body);
        // Kept whole, as one line, like a setting: nothing of the post is taken otherwise.
        const auto unfit = [](const Pair& pair) {
            return pair.name == "cContrast" && !IsOfKind(Kind::Line, pair.value);
        };
        if (std::ranges::any_of(pairs, unfit)) {
            rl_log_info("the LCD contrast is refused");
            return result::kFailed;
        }
        bool reboot = false;
        for (const auto& [name, value] : pairs) {
            reboot = reboot || name == kNeedReboot;
            if (name != "cContrast") continue;
            devctrl_set_value_to_env(kContrast, value.c_str());
            rl_log_debug("M8Q->Hidden Page:Set current LCD contrast = %s successfully!", value.c_str());
        }
        const int saved = SetCfgDataComplete(reboot ? kNeedReboot : "CHiddenModel", body);
        return reboot ? result::kNeedsReboot : saved;
    }
};

using CHiddenView = PlainView<734, "hidden">;

class CInternalHiddenModel : public CModelBase {
public:
    CInternalHiddenModel() : CModelBase(6153, kInternalItems) {}
    ~CInternalHiddenModel() override { StopTest(); }

    int SetCfgData(std::string& body) override {
        rl_log_debug("enter Internal Hidden model set cfg data at line=%d", __LINE__);
        return SetCfgDataComplete("CInternalHiddenModel", body);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divPingTestStart") {
            const std::string& destination = GetCommonDataControl()->GetPingDestination();
            if (!IsPingDestination(destination)) return result::kFailed;
            RunShell("ping -c 3 " + destination);
        }
        if (divName == "divPingTestGet") {
            const StatusLock lock;
            values.Put("PingTest_Result", m_output);
            values.Put("PingTest_Status", m_lastReport == ProcessShellExec::Report::Ended ? "0" : "1");
        }
        return result::kOk;
    }

private:
    // Never under the lock: the runner's reader may be waiting for it.
    void StopTest() {
        if (!m_runner) return;
        m_runner->Kill();
        m_runner->Wait();
        m_runner.reset();
    }

    void RunShell(const std::string& command) {
        StopTest();
        {
            const StatusLock lock;
            m_output.clear();
            m_lastReport = ProcessShellExec::Report::Output;
        }
        m_runner = std::make_unique<ProcessShellExec>();
        m_runner->SetExecOutputCb([this](ProcessShellExec::Report report, std::string_view text) {
            const StatusLock lock;
            m_lastReport = report;
            m_output += text;
        });
        m_runner->Exec(command, /*wait=*/false, /*capture=*/true);
    }

    std::unique_ptr<ProcessShellExec> m_runner;
    std::string m_output;  // under the StatusLock, as is the report
    ProcessShellExec::Report m_lastReport = ProcessShellExec::Report::Output;
};

using CInternalHiddenView = PlainView<6153, "6153">;

}  // namespace

EXPORT_SERVLET(createHiddenModel, CHiddenModel)
EXPORT_SERVLET(createHiddenView, CHiddenView)
EXPORT_SERVLET(createInternalHiddenModel, CInternalHiddenModel)
EXPORT_SERVLET(createInternalHiddenView, CInternalHiddenView)
