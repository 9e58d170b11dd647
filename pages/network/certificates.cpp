// The web server's certificate, with the factory one to fall back to, and the ten client certificates that the device
// trusts, found through their subject-hash links.
#include "framework/security/certificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/security/digests.h"
#include "framework/uploads/files.h"
#include "platform/include/rfo.h"

namespace {

constexpr const char* kFactoryWebCert = "/app/factory/Cert/Server/Server.pem";
constexpr const char* kWebCert = "/config/Cert/Server/Server.pem";
constexpr const char* kClientFolder = "/config/Cert/Client/";
constexpr const char* kStaged = "/tmp/tmpCert.pem";
constexpr const char* kStagedBefore = "/tmp/tmpCertBefore.pem";
constexpr int kClientSlots = 10;
constexpr std::string_view kSlotPrefix = "ClientCert";
constexpr std::string_view kDeletePrefix = "cWebCertDelete";
constexpr std::string_view kClientDestination = "uploadPhoneCert";
// Far more than a certificate with its chain and key takes in PEM.
constexpr size_t kLargestCertificate = 1 << 20;

// What "UploadCert" shows once, and the upload returns.
enum UploadResult : int {
    kWebCertReplaced = 100,  // takes effect after a reboot
    kClientCertStored = 1,
    kBadCertificate = -1,
    kNotMoved = -2,
    kNoFreeSlot = -3,
    kAlreadyInstalled = -4,
};

constexpr PageItem kItems[] = {
    {"IsPasswdVerified"},
    {"PhonePwd"},
    {"OnlyAcceptTrusted", {Section::Device, 1328}},
};

using Certificate = util::Owned<X509, X509_free>;
using Context = util::Owned<SSL_CTX, SSL_CTX_free>;

std::string SlotPath(int slot) { return util::Format("%s%s%d.pem", kClientFolder, kSlotPrefix.data(), slot); }

// A key with a passphrase cannot be used unattended, so there is none to give, and OpenSSL must not ask for one.
int NoPassphrase(char* /*buffer*/, int /*size*/, int /*writing*/, void* /*user*/) { return 0; }

std::string LastError() { return ERR_error_string(ERR_get_error(), nullptr); }

Certificate GetX509Obj(const std::string& path) {
    const util::File file(fopen(path.c_str(), "r"));
    if (!file) {
        rl_log_info("%s open file failed %s", __func__, path.c_str());
        return nullptr;
    }
    Certificate certificate(PEM_read_X509(file.get(), nullptr, NoPassphrase, nullptr));
    if (!certificate) rl_log_err("%s get structure 509 failed", __func__);
    return certificate;
}

std::string NameEntry(const X509_NAME* name, int nid) {
    std::array<char, 512> text{};
    return X509_NAME_get_text_by_NID(name, nid, text.data(), text.size()) < 0 ? "" : text.data();
}

// The organisation that issued it.
std::optional<std::string> Issuer(const X509& certificate) {
    const X509_NAME* name = X509_get_issuer_name(&certificate);
    if (name == nullptr) rl_log_err("%s find issuer name failed", "GetCertIssuer");
    return name != nullptr ? std::optional(NameEntry(name, NID_organizationName)) : std::nullopt;
}

// The common name that it was issued to.
std::optional<std::string> Subject(const X509& certificate) {
    const X509_NAME* name = X509_get_subject_name(&certificate);
    if (name == nullptr) rl_log_err("%s find subject name failed", "GetCertAssignTo");
    return name != nullptr ? std::optional(NameEntry(name, NID_commonName)) : std::nullopt;
}

// Its notAfter as asctime writes it, "Wed Dec 29 14:03:12 2049\n", read from the ASN.1 text itself.
std::optional<std::string> Expiry(const X509& certificate) {
    const ASN1_TIME* time = X509_get0_notAfter(&certificate);
    if (time == nullptr) {
        rl_log_err("get expire time pointer failed");
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(ASN1_STRING_get0_data(time)),
                                static_cast<size_t>(ASN1_STRING_length(time)));
    const bool utcTime = ASN1_STRING_type(time) == V_ASN1_UTCTIME;
    const size_t yearDigits = utcTime ? 2 : 4;
    if ((!utcTime && ASN1_STRING_type(time) != V_ASN1_GENERALIZEDTIME) || text.size() < yearDigits + 10 ||
        text.substr(0, yearDigits + 10).find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = [&](size_t at, size_t digits) { return util::ToInt(text.substr(at, digits)); };
    tm parts{};
    const int year = number(0, yearDigits);
    constexpr int kFirstUtcTimeYear = 70;  // two digits below it are of 20xx
    parts.tm_year = !utcTime ? year - 1900 : year < kFirstUtcTimeYear ? year + 100 : year;
    parts.tm_mon = number(yearDigits, 2) - 1;
    parts.tm_mday = number(yearDigits + 2, 2);
    parts.tm_hour = number(yearDigits + 4, 2);
    parts.tm_min = number(yearDigits + 6, 2);
    parts.tm_sec = number(yearDigits + 8, 2);
    timegm(&parts);  // finds the weekday
    std::array<char, 64> written{};
    return asctime_r(&parts, written.data()) != nullptr ? std::optional<std::string>(written.data()) : std::nullopt;
}

// Each file is read once for the three columns; a file without a certificate has empty cells.
void AddCertificateRow(Columns<3>& columns, const std::string& path) {
    const Certificate certificate = GetX509Obj(path);
    const auto cell = [&](auto field) { return certificate ? field(*certificate).value_or("") : ""; };
    columns.AddRow(cell(Issuer), cell(Subject), cell(Expiry));
}

std::string Md5Of(const std::string& path) { return FCGI_GetFileMD5(path).value_or(""); }

bool HasPemMarkers(const std::string& path) {
    const auto content = util::ReadFile(path);
    if (!content) rl_log_info("%s the file is not exist %s", "CheckCertFile_Client", path.c_str());
    return content && content->find("-----BEGIN CERTIFICATE-----") != std::string::npos &&
           content->find("-----END CERTIFICATE-----") != std::string::npos;
}

// Whether the file holds a certificate and the private key that belongs to it, both in PEM.
bool CheckCertFile(const std::string& path) {
    const Context context(SSL_CTX_new(TLS_client_method()));
    if (!context) {
        rl_log_err("create ssl ctx object failed in %s", __func__);
        return false;
    }
    SSL_CTX_set_default_passwd_cb(context.get(), NoPassphrase);
    if (SSL_CTX_use_certificate_file(context.get(), path.c_str(), SSL_FILETYPE_PEM) != 1) {
        rl_log_err("ssl failed use certfile %s", LastError().c_str());
        return false;
    }
    if (SSL_CTX_use_PrivateKey_file(context.get(), path.c_str(), SSL_FILETYPE_PEM) != 1) {
        rl_log_err("ssl failed use private file %s", LastError().c_str());
        return false;
    }
    if (SSL_CTX_check_private_key(context.get()) != 1) {
        rl_log_err("ssl failed check_private_key %s", LastError().c_str());
        return false;
    }
    return true;
}

// Which client slots hold a file.
std::array<bool, kClientSlots> ClientSlots() {
    std::array<bool, kClientSlots> used{};
    if (!util::Exists(kClientFolder)) rl_log_err("%s dir is not exist %x", "GetClientPosiArr", 0);
    for (const std::string& name : util::ListFolder(kClientFolder)) {
        if (name.size() < kSlotPrefix.size() + 1 || !name.starts_with(kSlotPrefix)) continue;
        const char digit = name[kSlotPrefix.size()];
        if (digit >= '0' && digit <= '9') used.at(static_cast<size_t>(digit - '0')) = true;
    }
    return used;
}

class CSecurityAModel : public CModelBase {
public:
    CSecurityAModel() : CModelBase(0, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        const bool hasFactoryCert = util::Exists(kFactoryWebCert);
        if (!hasFactoryCert) rl_log_crit("original cert is not exist, please check phone!!!!");
        Columns certificates("CertIssuedBy", "CertIssuedTo", "CertExpiration");
        if (hasFactoryCert) {
            AddCertificateRow(certificates, kWebCert);
        } else {
            certificates.AddRow("", "", "");
        }
        for (int slot = 0; slot < kClientSlots; ++slot) AddCertificateRow(certificates, SlotPath(slot));
        certificates.PutInto(values);
        values.Put("CertTotalNum", kClientSlots + 1);
        std::string used;
        for (const bool slot : ClientSlots()) used += slot ? "1&" : "0&";
        values.Put("ClienCertExist", used);
        values.Put("WebCertReplaced", Md5Of(kFactoryWebCert) != Md5Of(kWebCert) ? 1 : 0);
        SetResultCodeOfPage("UploadCert", m_uploadResult, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        bool failed = false;
        bool clientRemoved = false;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == kDeletePrefix) {
                failed = !DeleteSavedWebCert() || failed;
            } else if (const auto slot = PostedRow(name, kDeletePrefix, kClientSlots);
                       slot && name.size() > kDeletePrefix.size()) {
                if (!util::Remove(SlotPath(*slot))) {
                    rl_log_err("%s delete saved phone cert failed!", "DeleteSavedPCert");
                    failed = true;
                }
                clientRemoved = true;
            }
        }
        if (clientRemoved && fcgiCom::rehash_directory(kClientFolder) != 0) {
            rl_log_crit("%s rehash failed", "DeleteSavedPCert");
            failed = true;
        }
        rl_log_debug("leave set cfg data");
        const int saved = SetCfgDataComplete("CSecurityAModel", body);
        return failed ? result::kFailed : saved;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        rl_log_info("CSecurityAModel::%s fileName from page = %s ", __func__, file.name.c_str());
        if (kind == "uploadWebCert") return m_uploadResult = UploadWebCert(file);
        if (kind.starts_with(kClientDestination)) {
            return m_uploadResult = UploadClientCert(file, kind.substr(kClientDestination.size()));
        }
        rl_log_info("no such certificate destination: %s", kind.c_str());
        return result::kFailed;
    }

    size_t LargestUpload(const std::string& /*kind*/) const override { return kLargestCertificate; }

private:
    // The factory certificate takes its place in one step; without it nothing changes.
    static bool DeleteSavedWebCert() {
        if (util::CopyFile(kFactoryWebCert, kWebCert, util::kPrivateFile)) {
            rl_log_info("delete the saved cert file %s", kWebCert);
            return true;
        }
        rl_log_err("%s return to original cert failed!", __func__);
        return false;
    }

    static int UploadWebCert(const UploadedFile& file) {
        const StagedUpload staged(kStaged, file);
        if (!staged) return RefusalOf(file, kBadCertificate);
        rl_log_info("save the web cert file");
        if (!CheckCertFile(staged.Path())) return kBadCertificate;
        if (Md5Of(staged.Path()) == Md5Of(kWebCert)) {
            rl_log_debug("%s duplicated cert file", "ReplaceOriWebCert");
            return kAlreadyInstalled;
        }
        // On failure the certificate in use stays, whole.
        if (!util::CopyFile(staged.Path(), kWebCert, util::kPrivateFile)) {
            rl_log_err("%s save the tmp cert file failed", "ReplaceOriWebCert");
            return RefusalOf(file, kNotMoved);
        }
        return kWebCertReplaced;
    }

    static int UploadClientCert(const UploadedFile& file, const std::string& slotText) {
        const StagedUpload before(kStagedBefore, file);
        if (!before) return RefusalOf(file, kBadCertificate);
        const util::Scratch converted(kStaged);
        if (rfo_convert_to_pem(before.Path().c_str(), converted.Path().c_str()) != 0) return kBadCertificate;
        rl_log_debug("%s head=%s, tail=%s", __func__, kClientDestination.data(), slotText.c_str());
        rl_log_info("save the phone cert file");
        if (!HasPemMarkers(converted.Path())) {
            rl_log_info("%s Check file of client cert failed", __func__);
            return kBadCertificate;
        }
        const int saved = SaveClientCert(converted.Path(), slotText);
        return saved == kNotMoved ? RefusalOf(file, saved) : saved;
    }

    // Into the slot named, even when it is in use, or else into the first free one.
    static int SaveClientCert(const std::string& staged, const std::string& slotText) {
        const auto used = ClientSlots();
        rl_log_debug("GetClientPosiArr OK");
        int slot = static_cast<int>(std::ranges::find(used, false) - used.begin());
        if (!slotText.empty()) {
            const int named = util::ToInt(slotText);
            rl_log_debug("replace phone client cert of iId=%d", named);
            if (named >= 0 && named < kClientSlots) slot = named;
        }
        if (slot == kClientSlots) {
            rl_log_err("%s save tmp client cert failed! max length", __func__);
            return kNoFreeSlot;
        }
        if (Md5Of(staged) == Md5Of(SlotPath(slot))) {
            rl_log_debug("%s duplicated cert file", __func__);
            return kAlreadyInstalled;
        }
        if (!util::CopyFile(staged, SlotPath(slot))) {
            rl_log_err("%s save tmp client cert failed!", __func__);
            return kNotMoved;
        }
        if (fcgiCom::rehash_directory(kClientFolder) != 0) rl_log_crit("%s rehash failed", __func__);
        return kClientCertStored;
    }

    PageResult m_uploadResult;
};

using CSecurityAView = PlainView<0, "securityA">;

}  // namespace

// Part of the library's exported interface. Nothing in the library calls it, and it does nothing.
extern "C" void download_size_callback(unsigned int /*total*/, unsigned int /*done*/, unsigned int /*speed*/) {}

EXPORT_SERVLET(createSecurityAModel, CSecurityAModel)
EXPORT_SERVLET(createSecurityAView, CSecurityAView)
