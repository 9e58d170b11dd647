// Exports and imports of the whole configuration. An export is "config/" packed: a copy of the files of "/config",
// with a consistent copy of the store's database among them. An import is checked whole, staged beside "/config" and
// carried out by the next boot, when nobody has a file open; the marker lists what it brings, so that a boot that is
// cut short can carry it out again.
#include "platform/store/backup.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "platform/include/cfg_backup.h"
#include "platform/include/cfg_dialplan.h"
#include "platform/include/devctrl.h"
#include "platform/include/filecrypto.h"
#include "platform/include/rl.h"
#include "platform/include/util/archives.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/runtime/folders.h"
#include "platform/store/database.h"
#include "platform/store/saved_settings.h"

namespace store {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig = "/config";
constexpr const char* kStagedImport = "/config/.import";
constexpr const char* kDatabaseName = "store.db";  // of kDatabaseFile
constexpr const char* kUnitCertificates = "Cert/Server";
constexpr const char* kDownloadFolder = "/tmp/download/";
constexpr const char* kTemplateFile = "/tmp/autop_config_template.conf";
constexpr const char* kPlainName = "config.tgz";
constexpr const char* kEncryptedName = "config-encrypted.tgz";
constexpr int kKeyBits = 256;

std::string ImportMarker() { return NvramPath("import"); }

// The unit's own server certificate holds its private key: it is neither handed out nor replaced.
bool IsExported(const std::string& relative) {
    return relative != ".import" && relative != kUnitCertificates && !relative.starts_with(kDatabaseName) &&
           relative.find(".staged-") == std::string::npos;
}

bool CopyConfigFiles(const std::string& target) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(kConfig, error), end; !error && entry != end; entry.increment(error)) {
        const std::string relative = fs::relative(entry->path(), kConfig).string();
        if (!IsExported(relative)) {
            entry.disable_recursion_pending();
            continue;
        }
        const std::string copy = std::string(target).append("/").append(relative);
        const bool copied = entry->is_directory()      ? util::MakeFolders(copy)
                            : entry->is_regular_file() ? util::CopyFile(entry->path(), copy)
                                                       : true;
        if (!copied) return false;
    }
    return !error;
}

bool CopyDatabase(const std::string& target) { return Query("VACUUM INTO ?", std::string_view(target)).Run(); }

// Escapes what would end a line, so that any value fits on one.
std::string Escape(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

int Export(bool encrypted, char* name, int size) {
    const std::string key = ReadSetting(setting::kCommonAesKey);
    if (name == nullptr || size <= 0 || (encrypted && key.empty())) return -1;
    const util::Scratch staged = util::Scratch::Folder();
    const std::string folder = staged / "config";
    const std::string packed = staged / kPlainName;
    if (!staged || !util::MakeFolders(folder) || !CopyConfigFiles(folder) ||
        !CopyDatabase(folder + "/" + kDatabaseName) || !util::PackArchive(folder, packed)) {
        rl_log_err("store: cannot pack the configuration");
        return -1;
    }
    const std::string fileName = encrypted ? kEncryptedName : kPlainName;
    const std::string target = kDownloadFolder + fileName;
    const bool done = encrypted ? AesEncryptFile(key.c_str(), target.c_str(), packed.c_str(), kKeyBits) == 0
                                : util::CopyFile(packed, target);
    if (!done) return -1;
    util::CopyText({name, static_cast<size_t>(size)}, fileName);
    return 0;
}

// Whether `path` is a store database that the next boot can start from.
bool IsSoundDatabase(const std::string& path) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const util::Owned<sqlite3, sqlite3_close> database(opened);
    if (result != SQLITE_OK) return false;
    bool sound = false;
    const auto check = [](void* answer, int, char** values, char**) {
        *static_cast<bool*>(answer) = values[0] != nullptr && std::string_view(values[0]) == "ok";
        return 0;
    };
    return sqlite3_exec(opened, "PRAGMA integrity_check", check, &sound, nullptr) == SQLITE_OK && sound &&
           sqlite3_exec(opened, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The archive, decrypted when it was encrypted.
std::optional<std::string> PlainArchive(const std::string& path, const util::Scratch& scratch) {
    if (IsDecrypted(path.c_str()) == 0) return path;
    const std::string key = ReadSetting(setting::kCommonAesKey);
    const std::string plain = scratch / kPlainName;
    if (key.empty() || AesDecryptFile(key.c_str(), plain.c_str(), path.c_str(), kKeyBits) != 0) {
        rl_log_err("store: cannot decrypt the imported configuration");
        return std::nullopt;
    }
    return plain;
}

}  // namespace

bool CarryOutImport() {
    const auto marker = util::ReadFile(ImportMarker());
    if (!marker) return true;
    std::vector<std::string> brought;
    for (const std::string_view name : util::Split(*marker, '\n')) {
        if (!name.empty()) brought.emplace_back(name);
    }
    const fs::path config(kConfig);
    const fs::path staging(kStagedImport);
    const fs::path unitOwn(kUnitCertificates);  // "Cert/Server"
    const std::string certificates = unitOwn.parent_path();

    for (const std::string& name : util::ListFolder(kConfig)) {
        if (name == staging.filename() || std::ranges::find(brought, name) != brought.end()) continue;
        if (name != certificates) {
            if (!util::Remove(config / name)) return false;
            continue;
        }
        for (const std::string& inner : util::ListFolder(config / name)) {
            if (inner != unitOwn.filename() && !util::Remove(config / name / inner)) return false;
        }
    }
    for (const std::string& name : brought) {
        if (!util::Exists(staging / name)) continue;  // carried out by a boot that was cut short
        const bool keepsUnitOwn = name == certificates && util::Exists(config / unitOwn);
        if (keepsUnitOwn && (!util::MakeFolders(staging / certificates) ||
                             rename((config / unitOwn).c_str(), (staging / unitOwn).c_str()) != 0)) {
            return false;
        }
        if (!util::Remove(config / name) || rename((staging / name).c_str(), (config / name).c_str()) != 0)
            return false;
    }
    rl_log_info("store: the imported configuration is in place");
    return util::Remove(kStagedImport) && util::Remove(ImportMarker());
}

}  // namespace store

int cfg_export_config(char* name, int size) { return store::Export(/*encrypted=*/true, name, size); }

int cfg_export_config_noencrypt(char* name, int size) { return store::Export(/*encrypted=*/false, name, size); }

int cfg_import_config(const char* path) {
    if (path == nullptr) return -1;
    const util::Scratch scratch = util::Scratch::Folder();
    const util::Scratch unpacked = util::Scratch::FolderBeside(store::kStagedImport);
    const auto archive = scratch ? store::PlainArchive(path, scratch) : std::nullopt;
    const std::string folder = unpacked / "config";
    if (!archive || !unpacked || !util::UnpackArchive(*archive, unpacked.Path(), util::kPrivateFile) ||
        !store::IsSoundDatabase(folder + "/" + store::kDatabaseName)) {
        rl_log_err("store: the imported configuration is no export of a door station");
        return -1;
    }
    std::string names;
    if (!util::Remove(folder + "/" + store::kUnitCertificates)) return -1;
    for (const std::string& name : util::ListFolder(folder)) {
        if (store::IsExported(name) || name == store::kDatabaseName) names += name + "\n";
    }
    if (!util::Remove(store::kStagedImport) || !util::ReplaceFolder(folder, store::kStagedImport) ||
        !util::ReplaceFile(store::ImportMarker(), names, util::kPrivateFile)) {
        util::Remove(store::ImportMarker());
        return -1;
    }
    if (devctrl_reboot_safe() == 0) return 0;
    util::Remove(store::ImportMarker());
    return -1;
}

int cfg_import_config_to_local(const char* path, char* report) {
    const auto text = path != nullptr ? util::ReadFile(path) : std::nullopt;
    auto settings = text ? store::ParseSettings(*text) : std::nullopt;
    if (settings) std::erase_if(*settings, [](const auto& setting) { return !store::IsDurable(setting.first); });
    const auto say = [&](const std::string& line) {
        if (report != nullptr) util::CopyText({report, CFG_IMPORT_REPORT_SIZE}, line);
    };
    if (!settings || settings->empty()) {
        say("no settings found");
        return -1;
    }
    for (auto& [address, value] : *settings) value = util::UnescapeLine(value);
    // A template carries its secrets empty, and taking it in again keeps them.
    std::erase_if(*settings,
                  [](const auto& setting) { return setting.second.empty() && setting::IsSecret(setting.first); });
    if (const auto dialNow = settings->find(setting::kDialNowRules);
        dialNow != settings->end() && !IsDialNowFileName(dialNow->second)) {
        say("the dial-now rule file's name is refused");
        return -1;
    }
    {
        store::Transaction transaction;
        store::WriteSaved(*settings);
        if (!transaction.Commit()) {
            say("the settings could not be saved");
            return -1;
        }
    }
    for (const auto& [address, value] : *settings) store::live::Set(address, value);
    say(util::Format("%zu settings imported", settings->size()));
    return 0;
}

int export_autop_profile() {
    std::string text = "# SECTION KEY = value\n";
    for (const auto& [address, value] : store::live::All()) {
        if (!store::IsDurable(address)) continue;
        const std::string shown = setting::IsSecret(address) ? "" : store::Escape(value);
        text += util::Format("%d %d = ", static_cast<int>(address.section), address.key) + shown + "\n";
    }
    return util::WriteFile(store::kTemplateFile, text) ? 0 : -1;
}
