// Local time, by the time zone in the settings.
#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "platform/include/util/text.h"

namespace {

constexpr Address kTimeZone{Section::Device, 64};  // "+5:30", "-8", "0"

time_t ZoneOffset() {
    const std::string zone = ReadSetting(kTimeZone);
    const size_t colon = zone.find(':');
    const time_t minutes = colon == std::string::npos ? 0 : util::ToInt(zone.substr(colon + 1));
    return time_t{util::ToInt(zone)} * 3600 + (zone.starts_with('-') ? -minutes : minutes) * 60;
}

}  // namespace

time_t rl_time_encode(const RL_TIME_T* local) {
    tm parts{};
    parts.tm_year = local->year - 1900;
    parts.tm_mon = local->month - 1;
    parts.tm_mday = local->day;
    parts.tm_hour = local->hour;
    parts.tm_min = local->minute;
    parts.tm_sec = local->second;
    return timegm(&parts) - ZoneOffset();
}

void rl_time_decode(time_t seconds, RL_TIME_T* local) {
    const time_t shifted = seconds + ZoneOffset();
    tm parts{};
    gmtime_r(&shifted, &parts);
    *local = {parts.tm_wday, parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900,
              parts.tm_sec,  parts.tm_min,  parts.tm_hour,    0};
}

void rl_get_parsedtime(RL_TIME_T* local) {
    timeval now{};
    rl_gettimeofday(&now);
    rl_time_decode(now.tv_sec, local);
}
