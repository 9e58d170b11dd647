/*
 * Lists the languages that can be chosen for the web pages and for the display, and gives the path
 * of the web language file. English is built in and always listed, while the custom language
 * counts only while its file exists. That is checked anew on each call, so an upload or a removal
 * shows at once without any state kept here.
 */
#include <vector>

#include "platform/include/cfg.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/store/linked_list.h"

namespace {

constexpr LANGUAGE_DATA_T kEnglish{0, "English", nullptr};
constexpr LANGUAGE_DATA_T kCustom{1, "Custom", nullptr};

// A link into "/config/Custom", which leads nowhere until a language has been uploaded.
constexpr const char* kCustomWebFile = "/app/resources/www/htdocs/lang/ClientTestLang.js";
constexpr const char* kEnglishWebFile = "/app/resources/www/htdocs/lang/English.js";
constexpr const char* kCustomDisplayFile = "/config/Custom/Lang/LCD/ClientTestLang_LCD.txt";

}  // namespace

LANGUAGE_DATA_T* cfg_get_lang_list(int which) {
    if (which != CFG_WEB_LANGUAGES && which != CFG_DISPLAY_LANGUAGES) return nullptr;
    std::vector languages{kEnglish};
    if (util::Exists(which == CFG_WEB_LANGUAGES ? kCustomWebFile : kCustomDisplayFile)) languages.push_back(kCustom);
    return store::ToLinkedList(languages);
}

void cfg_destory_language_list(LANGUAGE_DATA_T* list) { store::FreeLinkedList(list); }

// Custom without its file gives -1 and does not fall back to English. The size is tested before
// the cast below, which would turn a negative one into a huge buffer length.
int cfg_get_web_language_file(int language, char* buffer, int size) {
    const bool custom = language == kCustom.id && util::Exists(kCustomWebFile);
    if (size <= 0 || (!custom && language != kEnglish.id)) return -1;
    util::CopyText({buffer, static_cast<size_t>(size)}, custom ? kCustomWebFile : kEnglishWebFile);
    return 0;
}
