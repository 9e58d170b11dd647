// The clock, its time zone and daylight saving, and the languages of these pages and of the display.
#include <algorithm>
#include <array>

#include "framework/pages/languages.h"
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/sessions/session_manager.h"
#include "platform/include/cfg_time.h"

namespace {

constexpr Address kDisplayLanguage{Section::Device, 0};
constexpr Address kTimeZone{Section::Device, 64};
constexpr Address kTimeZoneName{Section::Device, 65};

constexpr PageItem kItems[] = {
    {"TimeZone", kTimeZone},
    {"TimeZoneName", kTimeZoneName},
    {"ByManualTime", {Section::Device, 72}},
    {"OffSet", {Section::Device, 35}},
    {"DHCPTimeEnable", {Section::Device, 48}},
    {"TimeFormat", {Section::Device, 33}},
    {"DateFormat", {Section::Device, 34}},
    {"DisplayMode", {Section::Device, 768}},
    {"PrimaryNTPServer", {Section::Device, 66}, Kind::Host},
    {"SecondryNTPServer", {Section::Device, 67}, Kind::Host},
    {"UpdateInterval", {Section::Device, 69}},
    {"DTSActiveType", {Section::Device, 68}},
    {"DayLightSavingType", {Section::Device, 32}},
    {"StartDateTime", {Section::Device, 70}},
    {"EndDateTime", {Section::Device, 71}},
};

// The items whose change the other processes hear of only once the page asks for it, after the save.
constexpr std::string_view kDaylightSavingItems[] = {
    "cDayLightSavingType", "cDTSActiveType", "cStartDateTime", "cEndDateTime", "cOffSet", "cTimeZone", "cByManualTime"};

// "2024/2/29/23/59/58", when it names a moment that exists.
std::optional<RL_TIME_T> ParseDateTime(std::string_view text) {
    const auto fields = util::Split(text, '/');
    if (fields.size() != 6) return std::nullopt;
    std::array<int, 6> numbers{};
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto number = util::ParseInt(fields[i]);
        if (!number || *number < 0) return std::nullopt;
        numbers[i] = *number;
    }
    const auto [year, month, day, hour, minute, second] = numbers;
    RL_TIME_T time{0, day, month, year, second, minute, hour, 0};
    if (year < 1970 || year > 9999 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // A day that the month lacks comes back as another.
    RL_TIME_T again{};
    rl_time_decode(rl_time_encode(&time), &again);
    if (again.day != day || again.month != month || again.year != year) return std::nullopt;
    return time;
}

bool IsListedZone(std::string_view offset, std::string_view name) {
    const StoreList zones(cfg_get_timezone_list(), cfg_destory_timezone_list);
    return std::ranges::any_of(zones, [&](const TIMEZONE_DATA_T& zone) {
        return util::TextOf(zone.offset) == offset && util::TextOf(zone.name) == name;
    });
}

// Whether what a post chooses from the store's lists is on them: the languages, and the time zone that its offset and
// name leave.
bool AreListedChoices(const std::vector<Pair>& pairs) {
    std::optional<std::string> offset;
    std::optional<std::string> zoneName;
    for (const auto& [name, value] : pairs) {
        if (name == "cWebLanguage" && !IsWebLanguage(value)) {
            rl_log_info("no such web language: %s", value.c_str());
            return false;
        }
        if (name == "cLCDLanguage" && !IsDisplayLanguage(value)) {
            rl_log_info("no such display language: %s", value.c_str());
            return false;
        }
        if (name == "cTimeZone") offset = value;
        if (name == "cTimeZoneName") zoneName = value;
    }
    if (!offset && !zoneName) return true;
    const std::string zone = offset.value_or(ReadSetting(kTimeZone));
    const std::string zoneNameLeft = zoneName.value_or(ReadSetting(kTimeZoneName));
    if (IsListedZone(zone, zoneNameLeft)) return true;
    rl_log_info("no such time zone: %s %s", zone.c_str(), zoneNameLeft.c_str());
    return false;
}

class CPhoneTimeLangModel : public CModelBase {
public:
    CPhoneTimeLangModel() : CModelBase(6, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        PutWebLanguages(values);
        PutDisplayLanguages(values);
        PutTimeZones(values);
        values.Put("MustSetManualTime", m_manualTime ? 1 : 0);
        values.Put("MustDelayPostDTS", m_daylightSavingPending ? 1 : 0);

        RL_TIME_T shown{};
        if (m_manualTime) {
            shown = *m_manualTime;
        } else {
            timeval now{};
            rl_gettimeofday(&now);
            rl_time_decode(now.tv_sec, &shown);
        }
        values.Put("SetManualDateTime", util::Format("%d/%d/%d/%d/%d/%d", shown.year, shown.month, shown.day,
                                                     shown.hour, shown.minute, shown.second));
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        const auto pairs = PostedPairs(body);
        std::optional<RL_TIME_T> manualTime;
        if (const auto posted = std::ranges::find(pairs, "cSetManualDateTime", &Pair::name); posted != pairs.end()) {
            manualTime = ParseDateTime(posted->value);
            if (!manualTime) {
                rl_log_info("no such date and time: %s", posted->value.c_str());
                return result::kFailed;
            }
        }
        if (!AreListedChoices(pairs)) return result::kFailed;

        ChangedSections changed;
        changed.Touch(Section::Device);
        bool stored = false;
        for (const auto& [name, value] : pairs) {
            if (std::ranges::find(kDaylightSavingItems, name) != std::end(kDaylightSavingItems)) {
                m_daylightSavingPending = true;
            }
            if (name == "cWebLanguage") {
                changed.Set(setting::kWebLanguage, value);
                changed.AfterSave([] {
                    Send(Process::Sip, Message::SipWebLanguageChanged);
                    Send(Process::Phone, Message::WebLanguageChanged);
                });
            } else if (name == "cLCDLanguage") {
                changed.Set(kDisplayLanguage, value);
                changed.AfterSave([] { Send(Process::Phone, Message::DisplayLanguageChanged); });
            } else if (name == "cSetManualDateTime") {
                m_manualTime = manualTime;
            } else if (Store(name, value, changed)) {
                stored = true;
            } else {
                rl_log_debug("not found a cfg set function");
            }
        }
        const int saved = changed.Save();
        if (saved == result::kOk && stored && !m_manualTime && !m_daylightSavingPending) {
            BroadcastSection(Section::Device);
        }
        return saved;
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divSetManualTime") {
            values.Put("SetManualTime_Div", SetManualTimeFromPage());
        } else if (divName == "divDelayPostDTS") {
            DoIPCSendOfDTS();
        } else if (divName == "divSystemTime") {
            RL_TIME_T now{};
            rl_get_parsedtime(&now);
            values.Put("SystemTime_Div", util::Format("%02d:%02d:%02d", now.hour, now.minute, now.second));
        }
        return result::kOk;
    }

private:
    static void PutTimeZones(PageValueMap& values) {
        const StoreList zones(cfg_get_timezone_list(), cfg_destory_timezone_list);
        if (zones.Empty()) rl_log_info("%s null pointer", "GetTimeZoneInfo");
        const std::string zone = ReadSetting(kTimeZone);
        const std::string zoneName = ReadSetting(kTimeZoneName);
        std::string offsets;
        std::string names;
        int count = 0;
        int index = -1;
        for (const TIMEZONE_DATA_T& node : zones) {
            const std::string_view offset = util::TextOf(node.offset);
            const std::string_view name = util::TextOf(node.name);
            offsets.append(offset).append("&");
            names.append(name).append("#");
            if (name == zoneName && offset == zone) index = count;
            ++count;
        }
        values.Put("TimeZoneList", offsets);
        values.Put("TimeZoneNameList", names);
        values.Put("TimeZoneNameIndex", index);
        values.Put("TimeZoneNum", count);
    }

    // 0, or -1 when no time was waiting or the clock could not be set; then the time waits no longer.
    int SetManualTimeFromPage() {
        if (!m_manualTime) return result::kFailed;
        const RL_TIME_T time = *std::exchange(m_manualTime, std::nullopt);
        if (!CHttpSessionManager::GetInstance()->SetClock(rl_time_encode(&time))) {
            rl_log_err("the clock could not be set");
            return result::kFailed;
        }
        BroadcastSection(Section::Device);
        rl_log_debug("%s really set manual time", __func__);
        return result::kOk;
    }

    int DoIPCSendOfDTS() {
        if (!std::exchange(m_daylightSavingPending, false)) return result::kFailed;
        BroadcastSection(Section::Device);
        return result::kOk;
    }

    std::optional<RL_TIME_T> m_manualTime;  // posted, and not yet set as the clock
    bool m_daylightSavingPending = false;
};

using CPhoneTimeLangView = PlainView<6, "phoneTL">;

}  // namespace

EXPORT_SERVLET(createPhoneTimeLangModel, CPhoneTimeLangModel)
EXPORT_SERVLET(createPhoneTimeLangView, CPhoneTimeLangView)
