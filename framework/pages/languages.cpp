#include "framework/pages/languages.h"

#include <algorithm>

#include "framework/pages/lists.h"
#include "platform/include/settings.h"

namespace {

constexpr Address kDisplayLanguage{Section::Device, 0};

StoreList<LANGUAGE_DATA_T> Languages(int which) { return {cfg_get_lang_list(which), cfg_destory_language_list}; }

std::string ShownId(const LANGUAGE_DATA_T& language) { return std::to_string(language.id == -1 ? 0 : language.id); }

void PutLanguages(PageValueMap& values, int which, const std::string& keyPrefix) {
    const auto languages = Languages(which);
    std::string list;
    for (const LANGUAGE_DATA_T& language : languages) {
        const Cell name = which == CFG_DISPLAY_LANGUAGES ? Cell::Escaped(language.name) : Cell(language.name);
        list.append(ShownId(language)).append("&").append(name.Text()).append("&");
    }
    values.Put(keyPrefix + "LanguageList", list);
    values.Put(keyPrefix + "LanguageNum", languages.Count());
}

bool IsListed(int which, std::string_view id) {
    return std::ranges::any_of(Languages(which), [&](const auto& language) { return ShownId(language) == id; });
}

}  // namespace

void PutWebLanguages(PageValueMap& values) {
    PutLanguages(values, CFG_WEB_LANGUAGES, "Web");
    values.Put("WebLanguage", ReadSetting(setting::kWebLanguage));
}

void PutDisplayLanguages(PageValueMap& values) {
    PutLanguages(values, CFG_DISPLAY_LANGUAGES, "Phone");
    values.Put("LCDLanguage", ReadSetting(kDisplayLanguage));
}

bool IsWebLanguage(std::string_view id) { return IsListed(CFG_WEB_LANGUAGES, id); }

bool IsDisplayLanguage(std::string_view id) { return IsListed(CFG_DISPLAY_LANGUAGES, id); }
