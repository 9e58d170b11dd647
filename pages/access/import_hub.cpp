// The device's file imports and exports on one page: contacts, the whole configuration, the key files and the
// screensaver images. The page parses no file itself: it checks, stores, announces and links.
#include <array>
#include <chrono>
#include <thread>

#include "framework/pages/page.h"
#include "framework/security/web_accounts.h"
#include "framework/uploads/files.h"
#include "pages/access/access_files.h"
#include "platform/include/cfg_access.h"
#include "platform/include/cfg_backup.h"

namespace {

constexpr PageItem kItems[] = {{"Interval1"}, {"Interval2"}, {"Interval3"}, {"Interval4"}, {"Interval5"}};

constexpr int kImages = 5;
constexpr const char* kProfiles = "/mnt/sdcard/profiles";
constexpr const char* kCowork = "/mnt/sdcard/cowork";
constexpr const char* kContactFolder = "/config/Phone/Contact/";
constexpr const char* kSuccessMarker = "/config/Phone/Contact/Contacts.success";
constexpr const char* kFailureMarker = "/config/Phone/Contact/Contacts.failure";
constexpr auto kExportWait = std::chrono::seconds(11);
constexpr auto kMarkerPause = std::chrono::milliseconds(100);
constexpr std::array kContactExtensions = {".vcf", ".xml", ".vcard", ".csv"};

enum ImportResult { kStored = 1, kWholeConfig = 2, kRefused = -2, kOpensSecondAccount = -3 };
enum RemovalResult { kRemoved = 1, kNoSuchImage = -1, kRemoveFailed = -2, kProfilesEmptied = 2, kEmptyingFailed = -3 };

std::string ImagePath(int image) { return util::Format("/config/Door/Images/screensave%d.jpg", image); }

// The image of "SendImage3", or 0.
int ImageOf(std::string_view kind, std::string_view prefix) {
    if (!kind.starts_with(prefix)) return 0;
    const auto image = util::ParseInt(kind.substr(prefix.size()));
    return image && *image >= 1 && *image <= kImages ? *image : 0;
}

// ".vcf" and the others, or "".
std::string ContactExtension(std::string_view name) {
    for (const char* extension : kContactExtensions) {
        if (util::HasExtension(name, extension)) return extension;
    }
    return "";
}

// An archive unpacked beside `live`, to be put in its place; none when it would not unpack whole.
util::Scratch UnpackBeside(const UploadedFile& file, const std::string& live) {
    util::MakeFolders(live);
    util::Scratch staged = util::Scratch::FolderBeside(live);
    if (UnpackUpload(file, staged)) return staged;
    return util::Scratch("");
}

class CContactImportModel : public CModelBase {
public:
    CContactImportModel() : CModelBase(21, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("ImportContact", m_importResult, values);
        SetResultCodeOfPage("RemoveScreensaver", m_removalResult, values);
        for (int image = 1; image <= kImages; ++image) {
            values.Put(util::Format("ImageStatus%d", image), util::Exists(ImagePath(image)) ? "1" : "0");
        }
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        int image = 0;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "RemoveProfile") {
                m_removalResult = EmptyFolder(kCowork) ? kProfilesEmptied : kEmptyingFailed;
                return m_removalResult;
            }
            if (const int named = ImageOf(name, "RemoveImage")) image = named;
        }
        if (image == 0) return 1;
        if (!util::Exists(ImagePath(image))) {
            m_removalResult = kNoSuchImage;
        } else {
            m_removalResult = util::Remove(ImagePath(image)) ? kRemoved : kRemoveFailed;
        }
        return m_removalResult;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        rl_log_info("CContactImport::%s fileName from page = %s ", "SaveUploadFile", file.name.c_str());
        const size_t dot = file.name.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : file.name.substr(dot);
        rl_log_err("CContactImport::%s fileName from page = %s ", "SaveUploadFile", extension.c_str());
        m_importResult = Upload(file, kind);
        if (m_importResult < 0) {
            rl_log_err("CContactImport::%s SaveUpToTmp Failed", "SaveUploadFile");
        } else if (kind != "Config" && kind != "ContactProfile") {
            rl_log_err("CContactImport::%s SaveUpToTmp Success", "SaveUploadFile");
        }
        return m_importResult;
    }

    // Only the key files are read whole, by the store. The rest is moved, copied or unpacked as it is.
    size_t LargestUpload(const std::string& kind) const override {
        return kind == "PrivateKey" || kind == "RFkey" ? LargestListFile(CFG_MAX_DOOR_KEYS) : kAnySize;
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        for (const auto& [div, file] :
             {std::pair{"divExportContactXML", "Contacts.xml"}, std::pair{"divExportContactVCF", "Contacts.vcf"},
              std::pair{"divExportContactCSV", "Contacts.csv"}}) {
            if (divName == div) values.Put("ExportContact_Div", ExportContacts(kContactFolder + std::string(file)));
        }
        if (divName == "divExportConfig") {
            rl_log_debug("begin to export config %d\n", 1);
            const std::string name = PutConfigExport(values, /*encrypted=*/true);
            if (!name.empty()) rl_log_err("out config file name %s", name.c_str());
        }
        if (divName == "divExportPrivateKey") {
            values.Put("ExportPrivateKey_Div", ExportPacked(kPrivateKeyFile, "PrivateKey.tgz"));
        }
        if (divName == "divExportRFKey") values.Put("ExportRFKey_Div", ExportPacked(kCardKeyFile, "RFkey.tgz"));
        return result::kOk;
    }

private:
    static int Upload(const UploadedFile& file, const std::string& kind) {
        const std::string& fileName = file.name;
        if (kind == "Contacts") {
            if (util::HasExtension(fileName, ".zip")) return ContactArchive(file);
            const std::string extension = ContactExtension(fileName);
            const char* paths[] = {"/tmp/tmpVCFCONTACT.vcf", "/tmp/tmpXMLCONTACT.xml", "/tmp/tmpVCARDCONTACT.vcard",
                                   "/tmp/tmpCSVCONTACT.csv"};
            for (size_t i = 0; i < kContactExtensions.size(); ++i) {
                if (extension == kContactExtensions[i])
                    return SaveUpFileToTmp(paths[i], file) == 0 ? kStored : RefusalOf(file, kRefused, "/tmp");
            }
            return kRefused;
        }
        if (kind == "Config" && util::HasExtension(fileName, ".cfg")) {
            if (file.size > WebAccount::kLargestSettingsFile) return result::kTooLarge;
            const std::string settings = util::ReadFile(file.path).value_or("");
            if (WebAccount::GivesShortPassword(settings)) return kRefused;
            if (WebAccount::LeavesSecondAccountOpen(settings)) return kOpensSecondAccount;
            const auto staged = StagedUpload::Named("config.cfg", file);
            std::array<char, CFG_IMPORT_REPORT_SIZE> reply{};
            const int result = staged ? cfg_import_config_to_local(staged.Path().c_str(), reply.data()) : -1;
            rl_log_info("import the whole config result is %d", result);
            return result == 0 ? kStored : RefusalOf(file, kRefused);
        }
        if (kind == "Config" && util::HasExtension(fileName, ".tgz")) {
            const auto staged = StagedUpload::Named("config.tgz", file);
            const int result = staged ? cfg_import_config(staged.Path().c_str()) : -1;
            rl_log_debug("CContactImport::%s result is %d", "SaveUploadFile", result);
            return result == 0 ? kWholeConfig : RefusalOf(file, kRefused);
        }
        // A key file from outside replaces the live one only when the store could read it.
        if (kind == "PrivateKey" && util::HasExtension(fileName, ".xml")) {
            return StoredOr(ReplaceLiveList(kPrivateKeyFile, file, cfg_check_private_doorkey_xml, kRefused));
        }
        if (kind == "RFkey" && util::HasExtension(fileName, ".xml")) {
            return StoredOr(ReplaceLiveList(kCardKeyFile, file, cfg_check_ic_doorkey_xml, kRefused));
        }
        if (const int image = ImageOf(kind, "SendImage"); image != 0 && util::HasExtension(fileName, ".jpg")) {
            if (!ReplaceLiveFile(ImagePath(image), file)) return RefusalOf(file, kRefused);
            SendText(Process::Phone, Message::ScreensaverStored, ImagePath(image));
            return kStored;
        }
        // Unpacked over the profiles: a profile of the archive replaces the one of its name, and the others stay.
        if (kind == "ContactProfile" && util::HasExtension(fileName, ".zip")) {
            const util::Scratch staged = UnpackBeside(file, kCowork);
            return staged && util::MergeFolder(staged.Path(), kCowork) ? kStored : RefusalOf(file, kRefused, kCowork);
        }
        return kRefused;
    }

    static int StoredOr(int refused) { return refused == 0 ? kStored : refused; }

    // Hands the first contacts file of the archive to the phone; the rest of it becomes the contact photos.
    static int ContactArchive(const UploadedFile& file) {
        const util::Scratch staged = UnpackBeside(file, kProfiles);
        if (!staged) {
            rl_log_err("%s::Unzip pack failed", __func__);
            return RefusalOf(file, kRefused, kProfiles);
        }
        bool handedOver = false;
        for (const std::string& name : util::ListFolder(staged.Path())) {
            const std::string path = staged / name;
            if (ContactExtension(name).empty() || !util::IsPlainFileName(name)) continue;
            const std::string target = "/tmp/" + name;
            if (!handedOver && util::CopyFile(path, target)) {
                rl_log_info("%s::Contacts Data File Path is %s", __func__, target.c_str());
                SendText(Process::Phone, Message::ContactsFileReady, target);
                handedOver = true;
            }
            util::Remove(path);
        }
        return util::ReplaceFolder(staged.Path(), kProfiles) ? kStored : RefusalOf(file, kRefused, kProfiles);
    }

    static bool EmptyFolder(const std::string& folder) {
        bool emptied = true;
        const std::string prefix = folder + "/";
        for (const std::string& name : util::ListFolder(folder)) emptied = util::Remove(prefix + name) && emptied;
        return emptied;
    }

    // Has the phone write its contacts, and waits for its marker.
    static std::string ExportContacts(const std::string& target) {
        for (const char* marker : {kSuccessMarker, kFailureMarker}) {
            if (util::Exists(marker) && util::Remove(marker)) rl_log_info("delete old status files %s", marker);
        }
        SendText(Process::Phone, Message::ExportContacts, target);
        bool success = false;
        for (const auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < kExportWait; std::this_thread::sleep_for(kMarkerPause)) {
            if (util::Exists(kFailureMarker)) break;
            if ((success = util::Exists(kSuccessMarker))) break;
        }
        rl_log_debug("begin to export contacts %d\n", success ? 1 : 0);
        return success ? ExportPacked(target, "PhoneBook.tgz") : NoExport("PhoneBook.tgz");
    }

    PageResult m_importResult;
    PageResult m_removalResult;
};

using CContactImportView = PlainView<21, "contactImport">;

}  // namespace

EXPORT_SERVLET(createContactImportModel, CContactImportModel)
EXPORT_SERVLET(createContactImportView, CContactImportView)
