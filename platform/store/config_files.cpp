// The whole configuration, exported and imported as one file.
#include "platform/include/cfg_config.h"
#include "platform/include/util/archives.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/store/database.h"
#include "platform/store/saved_settings.h"

namespace {

constexpr const char* kExportName = "config.tgz";
constexpr const char* kExportFolder = "/tmp/download/";
constexpr const char* kFileName = "config.cfg";

int Import(const std::string& path) {
    const auto text = util::ReadFile(path);
    const auto settings = text ? store::ParseSettings(*text) : std::nullopt;
    if (!settings) return -1;
    store::Transaction transaction;
    for (const auto& [address, value] : *settings) {
        if (!store::IsDurable(address) || value.size() >= CFG_VALUE_SIZE) return -1;
    }
    store::WriteSaved(*settings);
    if (!transaction.Commit()) return -1;
    // Only once they are saved, so that a failure leaves the device as it was.
    for (const auto& [address, value] : *settings) store::live::Set(address, value);
    return 0;
}

}  // namespace

int cfg_export_config(char* name, int size) {
    if (name == nullptr || size <= 0) return -1;
    std::string text;
    for (const auto& [address, value] : store::Saved()) {
        // A line holds one value.
        if (value.find('\n') != std::string::npos) continue;
        text += util::Format("%d %d = %s\n", static_cast<int>(address.section), address.key, value.c_str());
    }
    const util::Scratch work = util::Scratch::Folder();
    const std::string file = work / kFileName;
    if (!work || !util::WriteFile(file, text, util::kPrivateFile) ||
        !util::PackArchive(file, std::string(kExportFolder) + kExportName)) {
        return -1;
    }
    util::CopyText({name, static_cast<size_t>(size)}, kExportName);
    return 0;
}

int cfg_import_config_to_local(const char* path, char* reply, int size) {
    const int result = path != nullptr ? Import(path) : -1;
    if (reply != nullptr && size > 0) {
        util::CopyText({reply, static_cast<size_t>(size)}, result == 0 ? "imported" : "not a configuration file");
    }
    return result;
}

int cfg_import_config(const char* path) {
    if (path == nullptr) return -1;
    const util::Scratch work = util::Scratch::Folder();
    if (!work || !util::UnpackArchive(path, work.Path())) return -1;
    return Import(work / kFileName);
}
