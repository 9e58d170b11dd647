#include "framework/uploads/files.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "framework/messages/msg_action.h"
#include "framework/pages/model_base.h"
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

bool Replace(const std::string& path, const UploadedFile& file, mode_t mode) {
    const StatusLock lock;
    if (util::CopyFile(file.path, path, mode)) return true;
    rl_log_err("cannot replace %s", path.c_str());
    return false;
}

// Of the file system that holds `folder`, or would hold it once made.
bool HasRoomFor(const UploadedFile& file, std::string folder) {
    struct statvfs room {};
    while (statvfs(folder.c_str(), &room) != 0) {
        if (errno != ENOENT || folder == "/") return true;  // nothing to tell, so no lack of room is told
        folder = util::FolderOf(folder);
    }
    return static_cast<uintmax_t>(room.f_bavail) * room.f_frsize >= file.size + room.f_bsize;
}

// A hard link where it can be one, so that the upload's room is not taken twice; else a copy.
bool Place(const UploadedFile& file, const std::string& path) {
    const StatusLock lock;
    if (!util::Remove(path)) return false;
    return link(file.path.c_str(), path.c_str()) == 0 || util::CopyFile(file.path, path, util::kPrivateFile);
}

}  // namespace

int RefusalOf(const UploadedFile& file, int refusal, const std::string& folder) {
    for (const std::string& written : {std::string("/tmp"), folder}) {
        if (HasRoomFor(file, written)) continue;
        rl_log_err("no room in %s for an upload of %zu bytes", written.c_str(), file.size);
        return result::kNoRoom;
    }
    return refusal;
}

int SaveUpFileToTmp(const std::string& path, const UploadedFile& file) {
    if (Place(file, path)) return 0;
    rl_log_info("SaveUpFileToTmp failed");
    return -1;
}

StagedUpload::StagedUpload(util::Scratch owned, std::string path, const UploadedFile& file)
    : m_owned(std::move(owned)), m_path(std::move(path)), m_placed(!m_path.empty() && Place(file, m_path)) {}

StagedUpload::StagedUpload(const std::string& path, const UploadedFile& file)
    : StagedUpload(util::Scratch(path), path, file) {}

StagedUpload StagedUpload::Named(std::string_view name, const UploadedFile& file) {
    util::Scratch folder = util::Scratch::Folder();
    std::string path = util::IsPlainFileName(name) ? folder / name : "";
    return {std::move(folder), std::move(path), file};
}

bool UnpackUpload(const UploadedFile& file, const util::Scratch& folder) {
    return folder && util::UnpackArchive(file.path, folder.Path());
}

bool ReplaceLiveFile(const std::string& path, const UploadedFile& file) {
    return Replace(path, file, util::kSharedFile);
}

int ReplaceLiveList(const std::string& path, const UploadedFile& file, int (*check)(const char* path), int refusal) {
    if (check(file.path.c_str()) != 0) {
        rl_log_err("%s: the store cannot read the new file", path.c_str());
        return refusal;
    }
    return Replace(path, file, util::kPrivateFile) ? 0 : RefusalOf(file, refusal, util::FolderOf(path));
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
