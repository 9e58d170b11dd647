/*
 * Builds certificates with OpenSSL, uploads them to the certificate page and checks the files, the
 * lists shown and whether OpenSSL trusts the result. The lists have eleven cells, the web server's
 * certificate first and then ten client slots, so slot n is cell n + 1. A web certificate needs
 * its key in the same file and replaces the factory one until deleted. Client certificates come
 * without a key and fill the first free slot or the one named.
 */
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=7&id=2";
constexpr const char* kWebCert = "/config/Cert/Server/Server.pem";
constexpr const char* kFactoryWebCert = "/app/factory/Cert/Server/Server.pem";

// One certificate in both encodings, with its private key. Pem() puts the certificate before the
// key, the form the web server's upload takes.
struct Made {
    std::string certificate;  // PEM
    std::string key;          // PEM
    std::string der;

    std::string Pem() const { return certificate + key; }
};

std::string Text(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied before the BIO is freed.
    // DER may hold null bytes, which is why the length is passed along.
    const long length = BIO_get_mem_data(bio, &data);
    return {data, static_cast<size_t>(length)};
}

// A self-signed certificate. A notAfter of 13 characters is a UTCTime, of 15 a GeneralizedTime.
Made MakeCertificate(const std::string& commonName, const std::string& organisation,
                     const std::string& notAfter = "20450101000000Z", const char* passphrase = nullptr) {
    // A new key on every call, so the key of one certificate does not fit another, even one of the
    // same name.
    const util::Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    const util::Owned<X509, X509_free> certificate(X509_new());
    // The version field counts from zero, so 2 means version 3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), std::rand());
    // Valid since an hour ago, so that it is not refused as not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    EXPECT_EQ(ASN1_TIME_set_string(X509_getm_notAfter(certificate.get()), notAfter.c_str()), 1);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const auto add = [&](const char* field, const std::string& value) {
        // The first -1 lets OpenSSL measure the value up to its null. The second -1 and the 0
        // append the field as a new part of the name.
        X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value.c_str()),
                                   -1, -1, 0);
    };
    add("CN", commonName);
    if (!organisation.empty()) add("O", organisation);
    // Issuer and subject are the same name, so the organisation given here is also what the page
    // shows as the issuer.
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    // Signing comes last because the signature covers all the fields set above.
    X509_sign(certificate.get(), key.get(), EVP_sha256());

    const util::Owned<BIO, BIO_free> pem(BIO_new(BIO_s_mem()));
    const util::Owned<BIO, BIO_free> keyPem(BIO_new(BIO_s_mem()));
    const util::Owned<BIO, BIO_free> der(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(pem.get(), certificate.get());
    // Without a cipher the key is written in the clear. With no callback given, OpenSSL takes the
    // last argument as the passphrase.
    const EVP_CIPHER* cipher = passphrase != nullptr ? EVP_aes_256_cbc() : nullptr;
    PEM_write_bio_PrivateKey(keyPem.get(), key.get(), cipher, nullptr, 0, nullptr,
                             const_cast<char*>(passphrase));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    i2d_X509_bio(der.get(), certificate.get());
    return {Text(pem.get()), Text(keyPem.get()), Text(der.get())};
}

class CertificatesPage : public WebTest {
protected:
    std::string Upload(const std::string& kind, const std::string& data) {
        return browser.Upload(kPath, kind, "certificate.pem", data).Result();
    }

    // Whether OpenSSL finds the certificate's issuer among the trusted client certificates.
    static bool Trusted(const Made& made) {
        util::ReplaceFile("/tmp/probe.pem", made.certificate);
        // -CApath finds issuers by file names made from a hash of the subject, so a "yes" needs
        // such an entry and not just the stored certificate. A self-signed one is its own issuer.
        return Shell(
                   "openssl verify -CApath /config/Cert/Client/ /tmp/probe.pem >/dev/null 2>&1 && echo yes || echo "
                   "no") == "yes\n";
    }

    // Each cell ends with "&", and text after the last one is dropped: "a&b&" gives a and b, but
    // "a&b" gives only a.
    static std::vector<std::string> Cells(const std::string& list) {
        std::vector<std::string> cells;
        for (size_t at = 0, next; (next = list.find('&', at)) != std::string::npos; at = next + 1) {
            cells.push_back(list.substr(at, next - at));
        }
        return cells;
    }
};

TEST_F(CertificatesPage, WithoutClientCertificatesOnlyTheWebOneIsListed) {
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["CertIssuedTo"], "doorweb&&&&&&&&&&&");
    EXPECT_EQ(page["CertIssuedBy"], "&&&&&&&&&&&") << "the factory certificate names no organisation";
    // The date ends with a line end of its own, before the eleven separators.
    EXPECT_THAT(page["CertExpiration"], testing::MatchesRegex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]{2} .*\n&{11}"));
    EXPECT_EQ(page["ClienCertExist"], "0&0&0&0&0&0&0&0&0&0&");
    EXPECT_EQ(page["CertTotalNum"], "11");
    EXPECT_EQ(page["WebCertReplaced"], "0");
    EXPECT_EQ(page["IsPasswdVerified"], "");
}

TEST_F(CertificatesPage, AWebCertificateReplacesTheOneInUseUntilItIsDeleted) {
    const Made web = MakeCertificate("door.example", "Doors & Co");
    EXPECT_EQ(Upload("uploadWebCert", web.Pem()), "100");
    EXPECT_EQ(*util::ReadFile(kWebCert), web.Pem());
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["UploadCert"], "100");
    EXPECT_EQ(Cells(page["CertIssuedTo"])[0], "door.example");
    // The "&" in the organisation is shown as "`B", or it would split the cell.
    EXPECT_EQ(Cells(page["CertIssuedBy"])[0], "Doors `B Co");
    EXPECT_EQ(page["WebCertReplaced"], "1");
    // The upload result is shown once. The page read before gave 100, and this one is back to 0.
    EXPECT_EQ(browser.Get(kPath)["UploadCert"], "0");

    // The certificate already in use is refused with -4, and no temporary file stays behind.
    EXPECT_EQ(Upload("uploadWebCert", web.Pem()), "-4");
    EXPECT_FALSE(util::Exists("/tmp/tmpCert.pem"));

    // The item's presence asks for the deletion, not its value: "0" works here as "whatever" does
    // for a client slot.
    EXPECT_EQ(browser.Post(kPath, {{"cWebCertDelete", "0"}, {"cOnlyAcceptTrusted", "1"}}).Result(), "0");
    EXPECT_EQ(util::ReadFile(kWebCert), util::ReadFile(kFactoryWebCert));
    EXPECT_EQ(SavedSetting({Section::Device, 1328}), "1");
    EXPECT_EQ(browser.Get(kPath)["WebCertReplaced"], "0");
}

TEST_F(CertificatesPage, AWebCertificateWithoutItsOwnUsableKeyIsRefused) {
    const Made web = MakeCertificate("door.example", "");
    const Made other = MakeCertificate("other.example", "");
    const Made locked = MakeCertificate("locked.example", "", "20450101000000Z", "secret");
    // In turn: a foreign key, no key, no certificate, a key locked by a passphrase, and DER, which
    // has no room for the key.
    for (const std::string& file : {web.certificate + other.key, web.certificate, web.key, locked.Pem(), web.der}) {
        EXPECT_EQ(Upload("uploadWebCert", file), "-1");
    }
    EXPECT_EQ(util::ReadFile(kWebCert), util::ReadFile(kFactoryWebCert));
    EXPECT_EQ(Upload("uploadSomethingElse", web.Pem()), "-1");
    EXPECT_EQ(util::ReadFile(kWebCert), util::ReadFile(kFactoryWebCert));
}

TEST_F(CertificatesPage, WithoutTheFactoryCertificateADeleteChangesNothing) {
    const Made web = MakeCertificate("door.example", "");
    EXPECT_EQ(Upload("uploadWebCert", web.Pem()), "100");
    Shell("mv /app/factory/Cert/Server/Server.pem /tmp/factory.pem");
    // A deletion puts the factory file back, so without that file it is refused and the uploaded
    // certificate stays.
    EXPECT_EQ(browser.Post(kPath, {{"cWebCertDelete", "1"}}).Result(), "-1");
    EXPECT_EQ(*util::ReadFile(kWebCert), web.Pem());
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(Cells(page["CertIssuedTo"])[0], "");
    // Later tests need the file back. The checks since the first move are EXPECTs, which go on
    // after a failure, while a failed ASSERT would skip this line.
    Shell("mv /tmp/factory.pem /app/factory/Cert/Server/Server.pem");
}

TEST_F(CertificatesPage, ClientCertificatesFillSlotsAndAreTrustedUntilDeleted) {
    std::vector<Made> made;
    for (int i = 0; i < 10; ++i) made.push_back(MakeCertificate("client " + std::to_string(i), "Issuer"));
    // Without a number the first free slot is taken, so these two go to slots 0 and 1.
    EXPECT_EQ(Upload("uploadPhoneCert", made[0].certificate), "1");
    EXPECT_EQ(Upload("uploadPhoneCert", made[1].der), "1") << "DER is converted";
    EXPECT_EQ(Upload("uploadPhoneCert5", made[5].certificate), "1");
    EXPECT_EQ(Upload("uploadPhoneCert1", made[1].der), "-4") << "the same in the slot named";
    EXPECT_EQ(browser.Get(kPath)["ClienCertExist"], "1&1&0&0&0&1&0&0&0&0&");
    EXPECT_TRUE(Trusted(made[0]) && Trusted(made[1]) && Trusted(made[5]));
    EXPECT_FALSE(Trusted(made[2]));

    // Slots 0, 1 and 5 are taken, so this order puts client i into slot i.
    for (const int i : {2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(Upload("uploadPhoneCert", made[i].certificate), "1");
    const Made extra = MakeCertificate("extra", "Issuer", "491231235959Z");
    // All ten slots are full, so an upload without a slot number has nowhere to go.
    EXPECT_EQ(Upload("uploadPhoneCert", extra.certificate), "-3");
    EXPECT_EQ(Upload("uploadPhoneCert12", extra.certificate), "-3") << "no such slot";
    // Naming a slot replaces what it holds, even when all are full. Trust has to move along, from
    // client 4 to the new certificate.
    EXPECT_EQ(Upload("uploadPhoneCert4", extra.certificate), "1");
    EXPECT_TRUE(Trusted(extra));
    EXPECT_FALSE(Trusted(made[4]));

    const Reply page = browser.Get(kPath);
    // Cell 5 is slot 4, because cell 0 belongs to the web server's certificate.
    EXPECT_EQ(Cells(page["CertIssuedTo"])[5], "extra");
    EXPECT_EQ(Cells(page["CertIssuedTo"])[6], "client 5");
    EXPECT_EQ(Cells(page["CertExpiration"])[5], "Fri Dec 31 23:59:59 2049\n");
    EXPECT_EQ(Cells(page["CertIssuedBy"])[1], "Issuer");

    EXPECT_EQ(browser.Post(kPath, {{"cWebCertDelete3", "whatever"}}).Result(), "0");
    EXPECT_FALSE(util::Exists("/config/Cert/Client/ClientCert3.pem"));
    EXPECT_FALSE(Trusted(made[3]));
    EXPECT_TRUE(Trusted(made[2]) && Trusted(extra));
    EXPECT_EQ(util::ReadFile(kWebCert), util::ReadFile(kFactoryWebCert)) << "only the slot";
}

TEST_F(CertificatesPage, OnlyCertificatesGoIntoClientSlots) {
    const Made made = MakeCertificate("client", "");
    // A PEM block cut short, plain text, a key alone and an empty file. None may take up a slot.
    for (const std::string& file :
         {std::string("-----BEGIN CERTIFICATE-----\nMIIB\n"), std::string("plain text"), made.key, std::string()}) {
        EXPECT_EQ(Upload("uploadPhoneCert", file), "-1");
    }
    EXPECT_EQ(browser.Get(kPath)["ClienCertExist"], "0&0&0&0&0&0&0&0&0&0&");
}

TEST_F(CertificatesPage, ExpiryYearsOfBothTimeTypes) {
    // UTCTime has two digits for the year: 00 to 49 mean 20xx and 50 to 99 mean 19xx, so 49 is
    // 2049 and 70 is 1970. GeneralizedTime writes all four.
    const std::pair<const char*, const char*> kCases[] = {
        {"491231235959Z", "Fri Dec 31 23:59:59 2049\n"},
        {"700101000000Z", "Thu Jan  1 00:00:00 1970\n"},
        {"20510704120000Z", "Tue Jul  4 12:00:00 2051\n"},
    };
    for (size_t slot = 0; slot < std::size(kCases); ++slot) {
        const auto& [notAfter, shown] = kCases[slot];
        EXPECT_EQ(Upload("uploadPhoneCert", MakeCertificate("c", "", notAfter).certificate), "1");
        // Nothing is deleted between rounds, so each upload takes the next slot, shown one cell
        // further on.
        EXPECT_EQ(Cells(browser.Get(kPath)["CertExpiration"])[slot + 1], shown) << notAfter;
    }
}

}  // namespace
