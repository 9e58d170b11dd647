#include "framework/pages/view_base.h"

#include <array>

#include "framework/http/response.h"
#include "framework/sessions/session_manager.h"
#include "platform/include/devctrl.h"

namespace {

// Names a page by its number in the log. Several pages share a number.
constexpr std::array servlet_map = {
    "none",          "status",           "networkB",    "networkA",        "accountB",       "accountA",
    "phoneTL",       "phoneCallFeature", "phoneVoice",  "phoneKeyDisplay", "phoneRing",      "phoneTone",
    "phoneDialPlan", "phoneSMS",         "phoneBook",   "phoneCallLog",    "phoneMultiCast", "upgradeB",
    "upgradeA",      "security",         "doorSetting", "contactImport",   "ledSetting",     "relay",
    "monitor",       "aecSetting",       "rtspSetting", "onvifSetting",    "multicast",      "cardSetting",
    "doorLog",       "motionDetect",     "actionEvent", "input",           "pwdSetting"};

std::optional<std::string> GetHtmlFile(const std::string& name) {
    auto text = ReadTemplateFile(name + ".html");
    if (text) rl_log_debug("html size is %zu", text->size());
    return text;
}

const char* Flag(bool set) { return set ? "1" : "0"; }

const char* ButtonBoard(util::WatchedFiles& markers) {
    constexpr std::pair<const char*, const char*> kBoards[] = {
        {"/dev/ledboard_2key", "2"}, {"/dev/ledboard_3key", "3"}, {"/dev/ledboard_4key", "4"}, {"/dev/ledboard", "5"}};
    for (const auto& [device, kind] : kBoards) {
        if (markers.Exists(device)) return kind;
    }
    return "0";
}

}  // namespace

util::WatchedFiles& Markers() {
    thread_local util::WatchedFiles markers;
    markers.CatchUp();
    return markers;
}

int CHttpViewBase::ResponsePage(CHttpResponse& response, PageValueMap& values) {
    rl_log_debug("enter response");
    fcgiCom::WriteReply(kHtmlHeader);
    const timeval start = GetTimeNow();

    auto page = GetHtmlFile(m_pageName);
    if (!page) {
        const auto number = static_cast<size_t>(PageNumber());
        rl_log_err("html file not exist in %s view",
                   number < servlet_map.size() ? servlet_map[number] : m_pageName.c_str());
        return -1;
    }
    page->resize(std::min(page->size(), kMaxPageLength));

    const int resetFlag = ReadNumber(setting::kFactoryResetFlag);
    if (resetFlag != 0 || m_pageName == "security") {
        const auto passwordForm = GetHtmlFile("modifypassword");
        if (!passwordForm || page->size() + passwordForm->size() > kMaxPageLength) {
            rl_log_err("add passwd.html failed !!!");
            return -1;
        }
        *page += *passwordForm;
    }

    response.GetBuffer() = std::move(*page);
    response.LoadFrame();
    response.flush();
    rl_log_debug("response page time %f", GetDiffTime(start));

    values.Put("ResetFactoryFlag", resetFlag);
    util::WatchedFiles& markers = Markers();
    values.Put("SelfTestingFlag", markers.Exists(kSelfTestMarker) ? 0 : -1);
    SetHiddenValue(values, markers);
    fcgiCom::OutputHtmlTail();
    return 0;
}

void CHttpViewBase::SetHiddenValue(const PageValueMap& values, util::WatchedFiles& markers) {
    HiddenForm form = HiddenForm::OfPage();
    for (const auto& [key, value] : values) form.Add(key, value);

    if (const CHttpSession* session = CurrentSession()) form.Add("CurUserType", session->GetCurUserType());
    form.Add("VideoIndicator", Flag(markers.Exists("/tmp/no_video")));
    form.Add("CardIndicator", "0");
    form.Add("ICCardIndicator", Flag(markers.Exists("/tmp/no_card")));
    form.Add("IDCardIndicator", Flag(markers.Exists("/tmp/no_card_125k")));
    form.Add("IsV71KDevice", Flag(markers.Exists("/dev/keyboard")));
    form.Add("IsV71BDevice", ButtonBoard(markers));
    form.Add("GolbalHDVersion", ReadSetting(setting::kHardwareVersion));
    form.Add("IsV71A_2", Flag((devctrl_get_hw_ver() & DEVCTRL_HW_SINGLE_RELAY) != 0));
    form.Write();
}

int CHttpViewBase::ResponseDivCont(PageValueMap& values) {
    HiddenForm form = HiddenForm::OfFragment();
    for (const auto& [key, value] : values) {
        form.Add(key, value);
        rl_log_debug("%s response div OK %s", __func__, key.c_str());  // the value may be a card's code
    }
    form.Write();
    return 0;
}
