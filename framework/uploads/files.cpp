#include "framework/uploads/files.h"

#include <array>

#include "framework/messages/msg_action.h"
#include "platform/include/cfg.h"
#include "platform/include/cfg_backup.h"
#include "platform/include/settings.h"
#include "platform/include/util/archives.h"

namespace {

constexpr const char* kServedDownloadFolder = "/app/resources/www/htdocs/download/";

int MakeDownload(const std::string& name, const char* removalNote, const auto& write) {
    const std::string target = kDownloadFolder + name;
    rl_log_debug("file name %s", target.c_str());
    if (util::Exists(target)) {
        util::Remove(target);
        rl_log_info("%s %s", removalNote, target.c_str());
    }
    if (const int result = write(target); result != 0) {
        rl_log_err("compress file res=%d", result);
        return result;
    }
    const std::string served = kServedDownloadFolder + name;
    if (util::Exists(served)) return 0;
    rl_log_err("file: %s is not exist!", served.c_str());
    return -1;
}

bool Replace(const std::string& path, std::string_view data, mode_t mode) {
    const StatusLock lock;
    if (util::ReplaceFile(path, data, mode)) return true;
    rl_log_err("cannot replace %s", path.c_str());
    return false;
}

}  // namespace

int SaveUpFileToTmp(const std::string& path, std::string_view data) {
    const StatusLock lock;
    if (util::WriteFile(path, data, util::kPrivateFile)) return 0;
    rl_log_info("SaveUpFileToTmp failed");
    return -1;
}

StagedUpload::StagedUpload(util::Scratch owned, std::string path, std::string_view data)
    : m_owned(std::move(owned)), m_path(std::move(path)), m_written(SaveUpFileToTmp(m_path, data) == 0) {}

StagedUpload::StagedUpload(const std::string& path, std::string_view data)
    : StagedUpload(util::Scratch(path), path, data) {}

StagedUpload StagedUpload::Named(std::string_view name, std::string_view data) {
    util::Scratch folder = util::Scratch::Folder();
    std::string path = util::IsPlainFileName(name) ? folder / name : "";
    return {std::move(folder), std::move(path), data};
}

bool UnpackUpload(std::string_view data, const util::Scratch& folder) {
    const auto archive = StagedUpload::Named("archive", data);
    return folder && archive && util::UnpackArchive(archive.Path(), folder.Path());
}

bool ReplaceLiveFile(const std::string& path, std::string_view data) { return Replace(path, data, util::kSharedFile); }

bool ReplaceLiveList(const std::string& path, std::string_view data, int (*check)(const char* path)) {
    const auto staged = StagedUpload::Named("list.xml", data);
    if (!staged || check(staged.Path().c_str()) != 0) {
        rl_log_err("%s: the store cannot read the new file", path.c_str());
        return false;
    }
    return Replace(path, data, util::kPrivateFile);
}

std::string ExportPacked(const std::string& source, const std::string& name) {
    return fcgiCom::createLinkFile4Down(source, name) == 0 ? DownloadLink(name) : "";
}

std::string ExportCopy(const std::string& source, const std::string& name) {
    return fcgiCom::createNoCompressFile(source, name) == 0 ? DownloadLink(name) : "";
}

std::string NoExport(const std::string& name) {
    util::Remove(kDownloadFolder + name);
    return "";
}

std::string PutConfigExport(PageValueMap& values, bool encrypted) {
    // The store names its file only when the export succeeds, so a failed one removes what the last one was named.
    static std::array<std::string, 2> s_lastNames;
    std::string& lastName = s_lastNames[encrypted ? 1 : 0];
    std::array<char, CFG_EXPORT_NAME_SIZE> name{};
    const int exported =
        (encrypted ? cfg_export_config : cfg_export_config_noencrypt)(name.data(), static_cast<int>(name.size()));
    if (exported == 0 && util::IsPlainFileName(name.data())) lastName = name.data();
    if (exported != 0) {
        rl_log_err("export config failed %d", exported);
        if (!lastName.empty()) NoExport(lastName);
    }
    const bool noKey = exported != 0 && encrypted && ReadSetting(setting::kCommonAesKey).empty();
    values.Put("ExportConfig_Div", exported == 0 ? DownloadLink(name.data()) : "");
    values.Put("ExportConfigResult_Div", exported == 0 ? 0 : noKey ? kNoBackupKey : -1);
    return exported == 0 ? name.data() : "";
}

int fcgiCom::createLinkFile4Down(const std::string& source, const std::string& name) {
    const bool isContactFile =
        source == "/config/Phone/Contact/Contact.xml" || source == "/config/Phone/Contact/Blacklist.xml";
    return MakeDownload(name, "delete old tgz files", [&](const std::string& target) {
        return (isContactFile ? cfg_compress_contact : cfg_compress_file)(source.c_str(), target.c_str());
    });
}

int fcgiCom::createNoCompressFile(const std::string& source, const std::string& name) {
    return MakeDownload(name, "delete files",
                        [&](const std::string& target) { return util::CopyFile(source, target) ? 0 : -1; });
}
