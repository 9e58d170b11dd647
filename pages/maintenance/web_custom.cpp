// The hidden page that brands the web interface: its title, the model name, custom language files and the logo.
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/devctrl.h"

namespace {

constexpr PageItem kItems[] = {
    {"WebTitle", setting::kWebTitle},
};

constexpr int kStored = 1;
constexpr int kUploadFailed = -4;
constexpr const char* kCheckScript = "sh /app/scripts/custom_check.sh";

struct CustomFile {
    const char* kind;
    const char* path;
};
constexpr CustomFile kLanguageFiles[] = {
    {"WebMainPart", "/config/Custom/Lang/Web/ClientTestLang.js"},
    {"WebNote", "/config/Custom/Lang/Web/Note_ClientTestLang.js"},
    {"LCD", "/config/Custom/Lang/LCD/ClientTestLang_LCD.txt"},
};
constexpr const char* kLogoFile = "/config/Custom/Pictures/head.png";

// A PNG file's header chunk gives its size, big-endian, at bytes 16 and 20.
constexpr size_t kLogoLimit = 51200;
constexpr size_t kPngHeaderEnd = 24;
constexpr uint32_t kLogoWidth = 1075;
constexpr uint32_t kLogoHeight = 80;

uint32_t BigEndianAt(std::string_view data, size_t at) {
    uint32_t number = 0;
    for (size_t byte = 0; byte < 4; ++byte) number = number << 8 | static_cast<unsigned char>(data[at + byte]);
    return number;
}

bool IsLogo(const UploadedFile& file) {
    if (file.size > kLogoLimit || file.size < kPngHeaderEnd) return false;
    const std::string data = util::ReadFile(file.path).value_or("");
    if (data.size() < kPngHeaderEnd) return false;
    const uint32_t width = BigEndianAt(data, 16);
    const uint32_t height = BigEndianAt(data, 20);
    rl_log_info("PNG File width %d and height %d", static_cast<int>(width), static_cast<int>(height));
    return width == kLogoWidth && height == kLogoHeight;
}

class CWebCustomHiddenModel : public CModelBase {
public:
    CWebCustomHiddenModel() : CModelBase(7, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("Model", ReadSetting(setting::kProductName));
        SetResultCodeOfPage("ImportPNGWebLogo", m_uploadResult, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        rl_log_debug("enter Hidden model set cfg data");
        bool reboot = false;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cModel") devctrl_set_model(value.c_str());
            reboot = reboot || name == kNeedReboot;
        }
        const int saved = SetCfgDataComplete(reboot ? kNeedReboot : "CWebCustomHiddenModel", body);
        return reboot ? result::kNeedsReboot : saved;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        rl_log_info("CHiddenModel::%s fileName = %s destUpFile=%s", "SaveUploadFile", file.name.c_str(), kind.c_str());
        for (const auto& [languageKind, path] : kLanguageFiles) {
            if (kind != languageKind) continue;
            if (!ReplaceLiveFile(path, file)) return m_uploadResult = RefusalOf(file, kUploadFailed);
            rl_system_ex(kCheckScript, 10, 3);
            if (kind == "LCD") Send(Process::Phone, Message::SectionChanged, static_cast<int>(Section::Device), 4);
            return m_uploadResult = kStored;
        }
        if (kind == "WebLOGO") {
            if (!IsLogo(file)) return m_uploadResult = kUploadFailed;
            const bool stored = ReplaceLiveFile(kLogoFile, file);
            return m_uploadResult = stored ? result::kNeedsReboot : RefusalOf(file, kUploadFailed);
        }
        return kUploadFailed;  // no such kind: nothing stored
    }

    // Each file is copied as it is, and a logo is read only when it may be one.
    size_t LargestUpload(const std::string& /*kind*/) const override { return kAnySize; }

private:
    PageResult m_uploadResult;
};

using CWebCustomHiddenView = PlainView<7, "webCustomHidden">;

}  // namespace

EXPORT_SERVLET(createWebCustomHiddenModel, CWebCustomHiddenModel)
EXPORT_SERVLET(createWebCustomHiddenView, CWebCustomHiddenView)
