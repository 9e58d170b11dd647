// The call progress tones: the country whose tones apply, and each tone one by one. A post with one tone that is no
// tone stores nothing, and the page is told which ones they were.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "platform/include/cfg_directory.h"
#include "platform/include/rl_tone.h"

namespace {

constexpr PageItem kItems[] = {
    {"SelectCountry", {Section::Voice, 32}}, {"Busy", {Section::Tones, 16}},
    {"RingBack", {Section::Tones, 17}},      {"Congestion", {Section::Tones, 18}},
    {"Dial", {Section::Tones, 19}},          {"DisConnect", {Section::Tones, 20}},
    {"CallWaiting", {Section::Tones, 21}},   {"Record", {Section::Tones, 22}},
    {"SpecialDial", {Section::Tones, 23}},   {"SpecialInfo", {Section::Tones, 24}},
    {"StutterDial", {Section::Tones, 25}},   {"DTMF0", {Section::Tones, 26}},
    {"DTMF1", {Section::Tones, 27}},         {"DTMF2", {Section::Tones, 28}},
    {"DTMF3", {Section::Tones, 29}},         {"DTMF4", {Section::Tones, 30}},
    {"DTMF5", {Section::Tones, 31}},         {"DTMF6", {Section::Tones, 32}},
    {"DTMF7", {Section::Tones, 33}},         {"DTMF8", {Section::Tones, 34}},
    {"DTMF9", {Section::Tones, 35}},         {"DTMFA", {Section::Tones, 36}},
    {"DTMFB", {Section::Tones, 37}},         {"DTMFC", {Section::Tones, 38}},
    {"DTMFD", {Section::Tones, 39}},         {"DTMFStar", {Section::Tones, 40}},
    {"DTMFPound", {Section::Tones, 41}},
};

class CPhoneToneModel : public CModelBase {
public:
    CPhoneToneModel() : CModelBase(11, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        std::string countries;
        int count = 0;
        for (const COUNTRY_LIST_T& country : StoreList(cfg_get_country_list(), cfg_destory_country_list)) {
            countries += std::to_string(country.id) + '&' + Cell(country.name).Text() + '&';
            ++count;
        }
        values.Put("TonesCountryList", countries);
        values.Put("TonesCountryNum", count);
        if (m_toneResult != 0) {
            values.Put("ToneResultName", *m_failedNames);
            values.Put("errToneResultNameValue", *m_checkedPairs);
        }
        SetResultCodeOfPage("ToneResult", m_toneResult, values);
        if (m_toneResult == 0) {
            m_failedNames->clear();
            m_checkedPairs->clear();
        }
        return CModelBase::GetCfgData(values);
    }

    int CheckDataFormat(const std::string& name, const std::string& value) override {
        // The country is a number, not a tone.
        if (name == "cSelectCountry" || value.empty()) return 0;
        return rl_check_tone_string(value.c_str()) == -1 ? -1 : 0;
    }

    int SetCfgData(std::string& body) override {
        m_checkedPairs->clear();
        if (CheckCfgDataComplete(body, m_failedNames, m_checkedPairs) != result::kOk) {
            m_toneResult = result::kFailed;
            return result::kFailed;
        }
        return SetCfgDataComplete("Phone Tones", body);
    }

private:
    PageResult m_toneResult;
    PerSession<std::string> m_failedNames;
    PerSession<std::string> m_checkedPairs;
};

using CPhoneToneView = PlainView<11, "phoneTone">;

}  // namespace

EXPORT_SERVLET(createPhoneToneModel, CPhoneToneModel)
EXPORT_SERVLET(createPhoneToneView, CPhoneToneView)
