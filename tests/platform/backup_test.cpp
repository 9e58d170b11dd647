/*
 * Exports the configuration, changes the device, imports a backup and boots, then checks which
 * files and settings came through. An import merely stages its files under /config/.import and the
 * boot script puts them in place, so results are looked at after Reboot. The unit's own
 * Cert/Server folder has to outlive each import, whatever the archive holds.
 */
#include "platform/include/cfg_backup.h"
#include "tests/support/device.h"

namespace {

// Runs the boot script alone; the test process lives on across it.
void Reboot() { Shell("sh /app/scripts/boot.sh"); }
// Asks a separate program, so nothing this process still holds from before the boot can reach the
// answer.
std::string SavedByAnotherProcess() { return Shell("/app/bin/world dump --saved"); }

std::string Export() {
    char name[CFG_EXPORT_NAME_SIZE] = "";
    // The export gives back a bare file name, to which the folder is added below. ASSERT_EQ cannot
    // stand here, as it returns without a value.
    EXPECT_EQ(cfg_export_config_noencrypt(name, sizeof name), 0);
    return std::string("/tmp/download/") + name;
}

// A boot cut short while it put the import in place leaves the next boot to finish it.
TEST(Backup, AnImportIsCarriedOutWholeEvenAfterABootThatWasCutShort) {
    WriteSetting({Section::Door, 257}, "exported");
    SaveSection(Section::Door);
    util::WriteFile("/config/a.xml", "old");
    const std::string backup = Export();

    WriteSetting({Section::Door, 257}, "later");
    SaveSection(Section::Door);
    util::WriteFile("/config/a.xml", "new");
    util::WriteFile("/config/b.xml", "added later");
    util::MakeFolders("/config/Cert/Server");
    util::WriteFile("/config/Cert/Server/Server.pem", "this unit's own");
    util::WriteFile("/config/Cert/ca.pem", "later");

    ASSERT_EQ(cfg_import_config(backup.c_str()), 0);
    // What the cut-short boot got done: one entry in place, and nothing removed yet.
    util::Remove("/config/a.xml");
    // Does by hand the first step of the boot, so the next one meets a staging folder that lacks
    // an entry already in place. It must not take a.xml for a file the backup did not have.
    ASSERT_EQ(rename("/config/.import/a.xml", "/config/a.xml"), 0);
    Reboot();

    EXPECT_THAT(SavedByAnotherProcess(), HasSubstr("51\t257\texported\n"));
    EXPECT_EQ(util::ReadFile("/config/a.xml"), "old");
    // Files that came after the export are removed, so the result is the backup's state and not a
    // mixture.
    EXPECT_FALSE(util::Exists("/config/b.xml"));
    EXPECT_FALSE(util::Exists("/config/Cert/ca.pem"));
    EXPECT_EQ(util::ReadFile("/config/Cert/Server/Server.pem"), "this unit's own");
    EXPECT_FALSE(util::Exists("/config/.import"));
}

TEST(Backup, AnExportHoldsNoPrivateKeyAndAnImportTakesNoneOfItsOwnFolders) {
    util::MakeFolders("/config/Cert/Server");
    util::WriteFile("/config/Cert/Server/Server.pem", "this unit's own");
    const std::string backup = Export();
    EXPECT_THAT(Shell("tar -tzf " + backup), Not(HasSubstr("Server.pem")));

    const util::Scratch crafted("/var/tmp/crafted.tgz");
    // Starts from a real backup, so the archive differs from a good one just by the two folders
    // added to it.
    Shell("mkdir -p /var/tmp/c && cd /var/tmp/c && tar -xzf " + backup +
          " && mkdir -p config/.import config/Cert/Server && echo foreign >config/Cert/Server/Server.pem" +
          " && tar -czf /var/tmp/crafted.tgz config");
    // The import still succeeds; the foreign folders are left out rather than making it fail.
    ASSERT_EQ(cfg_import_config(crafted.Path().c_str()), 0);
    Reboot();
    EXPECT_EQ(util::ReadFile("/config/Cert/Server/Server.pem"), "this unit's own");
    EXPECT_FALSE(util::Exists("/config/.import"));
}

TEST(Backup, ABackupWithoutCertificatesKeepsTheUnitsOwn) {
    // Without the folder at export time the backup has no Cert entry at all, which must not be
    // read as an order to delete the server's key.
    util::Remove("/config/Cert");
    const std::string backup = Export();
    util::MakeFolders("/config/Cert/Server");
    util::WriteFile("/config/Cert/Server/Server.pem", "this unit's own");
    util::WriteFile("/config/Cert/ca.pem", "later");
    ASSERT_EQ(cfg_import_config(backup.c_str()), 0);
    Reboot();
    EXPECT_EQ(util::ReadFile("/config/Cert/Server/Server.pem"), "this unit's own");
    EXPECT_FALSE(util::Exists("/config/Cert/ca.pem"));
}

TEST(Backup, TheEncryptedExportNeedsTheKey) {
    char name[CFG_EXPORT_NAME_SIZE] = "";
    EXPECT_EQ(cfg_export_config(name, sizeof name), -1);
    // The key is taken from the current settings: it is written here but not saved, and the export
    // works at once.
    WriteSetting({Section::Provisioning, 32}, "sesame");
    EXPECT_EQ(cfg_export_config(name, sizeof name), 0);
    EXPECT_STREQ(name, "config-encrypted.tgz");
}

}  // namespace
