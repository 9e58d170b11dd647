#include "framework/http/templates.h"

#include <map>
#include <mutex>

#include "framework/http/escaping.h"
#include "framework/security/digests.h"
#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"

namespace {

constexpr const char* kTemplateFolder = "/app/resources/www/htdocs/html/";
constexpr std::string_view kLanguageFolder = "/app/resources/www/htdocs/lang/";
constexpr std::string_view kTag = "<FCGI_INCLUDE";
constexpr std::string_view kAttribute = "FILE";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxTagLength = 50;

bool StartsIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && (text[1] | 0x20) == (start[1] | 0x20) &&
           util::EqualsIgnoringCase(text.substr(0, start.size()), start);
}

struct Include {
    size_t tagLength;
    std::string name;
};

std::optional<Include> GetFileNameOfBracket(std::string_view tag) {
    tag = tag.substr(0, kMaxTagLength);
    const size_t end = tag.find('>');
    size_t start = 0;
    for (size_t i = 0; i < std::min(end, tag.size()); ++i) {
        if (StartsIgnoringCase(tag.substr(i), kAttribute)) start = i + kAttribute.size() + 1;
    }
    if (start == 0 || end == std::string_view::npos || start > end) {
        rl_log_err("%s start pos=%zu, end=%zu", __func__, start, end == std::string_view::npos ? 0 : end);
        return std::nullopt;
    }
    Include include{end + 1, std::string(tag.substr(start, end - start))};
    rl_log_debug("debug find inc HTML is %s%s", kTemplateFolder, include.name.c_str());
    return include;
}

// The web server's content security policy allows the inline part of this script by its hash, and no other.
std::string GetCurLang() {
    constexpr int kPlatformId = 7;
    constexpr int kModelId = 220;
    constexpr int kOemId = 223;
    static const std::string stamp = MD5Encrypt("1634627957");

    const int language = ReadNumber(setting::kWebLanguage);
    rl_log_debug("fcgiCom::%s, langtype=%d", __func__, language);
    char path[CFG_VALUE_SIZE];
    if (cfg_get_web_language_file(language, path, sizeof path) == -1) return "";
    if (util::TextOf(path).size() <= kLanguageFolder.size()) return "";
    // Every page includes it, and the language seldom changes.
    thread_local std::string lastPath;
    thread_local std::string lastScript;
    if (lastPath != path) {
        lastScript = util::Format(
            "<script>var PLATFORMID=%d;var MODELID=%d;var OEMID=%d;web_version=\"%s\"</script>"
            "<script src='../lang/%s?ver=%s'></script>",
            kPlatformId, kModelId, kOemId, stamp.c_str(), path + kLanguageFolder.size(), stamp.c_str());
        lastPath = path;
    }
    return lastScript;
}

std::optional<std::string> IncludedText(const std::string& name) {
    if (name == "langjs") {
        std::string script = GetCurLang();
        rl_log_debug("lang js length=%zu", script.size());
        return script;
    }
    auto text = ReadTemplateFile(name);
    if (text && text->starts_with(kByteOrderMark)) {
        rl_log_debug("GET UTF-8 HTML SUB FILE in %s", "SSIOfHtmlBuf");
        text->erase(0, kByteOrderMark.size());
    }
    return text;
}

void CustomizeWebTitle(std::string& page) {
    constexpr std::string_view kOpening = "<title>";
    const std::string title = fcgiCom::EscapeHtml(ReadSetting(setting::kWebTitle));
    if (title.empty()) return;
    const size_t end = page.find("</title>");
    const size_t opening = page.rfind(kOpening, end);
    if (end == std::string::npos || opening == std::string::npos) return;

    const size_t start = opening + kOpening.size();
    if (page.size() - (end - start) + title.size() > kMaxPageLength) {
        rl_log_err("%s html file is too large", __func__);
        return;
    }
    page.replace(start, end - start, title);
    rl_log_info("%s we got start index=%zu ,end index=%zu newLen=%zu", __func__, start, end, page.size());
}

}  // namespace

// Templates come with the firmware, which changes only across a reboot, so each is read once. Their names come from
// the servlet files and the templates themselves, never from a request.
std::optional<std::string> ReadTemplateFile(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> texts;
    const std::scoped_lock lock(mutex);
    if (const auto known = texts.find(name); known != texts.end()) return known->second;
    auto text = util::ReadFile(kTemplateFolder + name);
    if (text) texts.emplace(name, *text);
    return text;
}

void SSIOfHtmlBuf(std::string& page) {
    // A page has hundreds of tags and few underscores, and every include has one at the same place.
    constexpr size_t kMark = kTag.find('_');
    for (size_t from = 0, mark = 0; (mark = page.find('_', from + kMark)) != std::string::npos;) {
        const size_t at = mark - kMark;
        const std::string_view rest = std::string_view(page).substr(at);
        const auto include = StartsIgnoringCase(rest, kTag) ? GetFileNameOfBracket(rest) : std::nullopt;
        const auto text = include ? IncludedText(include->name) : std::nullopt;
        if (!text) {
            from = at + 1;
        } else if (page.size() - include->tagLength + text->size() < kMaxPageLength) {
            page.replace(at, include->tagLength, *text);
            from = at + text->size();
        } else {
            rl_log_crit("Char array has no enough space to contain the whole frame! please check");
            break;
        }
    }
    CustomizeWebTitle(page);
}
