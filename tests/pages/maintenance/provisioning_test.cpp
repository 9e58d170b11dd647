/*
 * Tests the provisioning page: saving its settings, following a provisioning run, and exporting
 * and importing backups, logs and the settings template. A run is started by a post and followed
 * by polls, which share the checks in CIPCMsgAction and count towards a timeout. Exports leave
 * their files in "/tmp/download", from where the tests read them back and upload them again. A
 * whole backup is only staged by its upload and takes effect when store::CarryOutImport() runs,
 * while a plain settings file applies at once.
 */
#include "framework/messages/msg_action.h"
#include "framework/pages/model_base.h"
#include "framework/servlets/servlet_trees.h"
#include "platform/include/filecrypto.h"
#include "platform/include/util/xml.h"
#include "platform/store/backup.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=6&id=2";
constexpr Address kUrl{Section::Provisioning, 1};
constexpr Address kAesKey{Section::Provisioning, 32};

class ProvisioningPage : public WebTest {
protected:
    // Asking is not without effect: each poll of a waiting run counts towards its timeout, and the
    // end of a run is told to one poll only.
    std::string Poll() { return browser.Fragment(kPath, "divUpgradeStatus")["AutoPStatus_Div"]; }
    std::string Export(const std::string& div) { return browser.Fragment(kPath, div)["ExportConfig_Div"]; }
    static std::string Downloaded(const std::string& link) {
        // Only the name after the last slash is used, so "/download/config.tgz" becomes
        // "/tmp/download/config.tgz".
        return "/tmp/download/" + link.substr(link.rfind('/') + 1);
    }
};

TEST_F(ProvisioningPage, SavesTellsTheLogProcessFirstAndKeepsSecrets) {
    // The password is posted in Base64 and stored decoded, so "pw&1" is what must be saved. The
    // server is sent twice, and the last one stays.
    const Reply reply = browser.Post(kPath, {{"cManualUpdateURL", "http://p/a b"},
                                             {"cServerPwd", Base64("pw&1")},
                                             {"cRemoteSystemServer", "10.0.0.2"},
                                             {"cRemoteSystemServer", "10.0.0.3"}});
    EXPECT_EQ(reply.Result(), "0");
    EXPECT_EQ(SavedSetting(kUrl), "http://p/a b");
    EXPECT_EQ(SavedSetting({Section::Provisioning, 3}), "pw&1");
    EXPECT_EQ(SavedSetting({Section::Device, 162}), "10.0.0.3");
    // The log process is told once for each of the two servers, ahead of the broadcasts that
    // sections 16 (Provisioning) and 26 (Device) have changed.
    EXPECT_THAT(bus.Take(), ElementsAre("8 0x1A 0 0", "8 0x1A 0 0", "all 0x1 16 0", "all 0x1 26 0"));

    const Reply page = browser.Get(kPath);
    // The page writes a slash as `H and a space as `D.
    EXPECT_EQ(page["ManualUpdateURL"], "http:`H`Hp`Ha`Db");
    // The password was saved just before, yet the page does not carry it even under its name.
    EXPECT_FALSE(page.Has("ServerPwd"));
    EXPECT_EQ(page["ZeroSpTouchActive"], "");
    EXPECT_EQ(page["AutoPStatus"], "6");
    EXPECT_EQ(page["PCAPStatusNow"], "0");
}

// The log process hears of a server only once it has been stored.
TEST_F(ProvisioningPage, ALogServerOrFilterThatIsNotOneTellsNobody) {
    WriteSetting({Section::Provisioning, 65}, "digest");
    // A server with a line break, a server with a space, a port filter that holds more than a
    // port, and an address without its scheme.
    const std::vector<Pair> refused[] = {
        {{"cRemoteSystemServer", "10.0.0.3\r\n*.* @203.0.113.6"}},
        {{"cRemoteSystemServer", "log server"}},
        {{"cPCAPPortFilter", "80 or host 203.0.113.6"}},
        {{"cManualUpdateURL", "provisioning.example"}},
    };
    for (const std::vector<Pair>& bad : refused) {
        // Two good fields go ahead of the bad one. The refusal covers the whole post, so the
        // digest must not be cleared and the remote log must stay off.
        std::vector<Pair> pairs = {{"cRemoteSystemLog", "1"}, {"cClearMD5", "1"}};
        pairs.insert(pairs.end(), bad.begin(), bad.end());
        EXPECT_EQ(browser.Post(kPath, pairs).Result(), "-1") << bad.front().value;
    }
    EXPECT_EQ(ReadSetting({Section::Provisioning, 65}), "digest");
    EXPECT_EQ(ReadSetting({Section::Device, 161}), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
    // A server with a port is accepted, so the refusals above are not due to the field itself.
    EXPECT_EQ(browser.Post(kPath, {{"cRemoteSystemServer", "192.0.2.9:514"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Device, 162}), "192.0.2.9:514");
}

TEST_F(ProvisioningPage, ClearingTheDigestsSavesNothingElse) {
    WriteSetting({Section::Provisioning, 65}, "abc");
    WriteSetting({Section::Provisioning, 66}, "def");
    // Changed only in use and not yet saved, to show what else the clearing writes.
    WriteSetting(kUrl, "unsaved");
    EXPECT_EQ(browser.Post(kPath, {{"cClearMD5", "1"}}).Result(), "0");
    EXPECT_EQ(ReadSetting({Section::Provisioning, 65}), "");
    EXPECT_EQ(ReadSetting({Section::Provisioning, 66}), "");
    EXPECT_EQ(SavedSetting(kUrl), "unsaved");  // the whole section is saved
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 16 0"));

    // Only "true" starts a run. With "false" the post succeeds and tells nobody.
    EXPECT_EQ(browser.Post(kPath, {{"cAUTOPNow", "false"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(ProvisioningPage, ProvisioningIsRefusedDuringACallAndTheLogLevelWantsAReboot) {
    SetDeviceStatus(DeviceStatus::Talking);
    EXPECT_EQ(browser.Post(kPath, {{"cAUTOPNow", "true"}}).Result(), "(missing)");  // held back by the road
    SetDeviceStatus(DeviceStatus::Free);
    // The run is requested all the same. The result is 100 because of the log level; without it,
    // the same request gives 101.
    EXPECT_EQ(browser.Post(kPath, {{"cSystemLogLevel", "7"}, {"cAUTOPNow", "true"}}).Result(), "100");
    EXPECT_EQ(CIPCMsgAction::s_iAutoPCheck, AutoPCheck::Requested);
    EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::Provisioning);
}

// The provisioning process is the simulator's own; with no server it says that it fetched nothing.
TEST_F(ProvisioningPage, ARunIsFollowedToItsEndAndToldOnce) {
    StartProcess("autop");
    EXPECT_EQ(browser.Post(kPath, {{"cAUTOPNow", "true"}}).Result(), "101");

    Reply last;
    // The states -2 and 3 mean that the run is still going. The whole reply is kept, because the
    // reason comes with the final state and the next poll already gives 5.
    ASSERT_TRUE(Eventually([&] {
        last = browser.Fragment(kPath, "divUpgradeStatus");
        return last["AutoPStatus_Div"] != "-2" && last["AutoPStatus_Div"] != "3";
    }));
    EXPECT_EQ(last["AutoPStatus_Div"], "1");
    EXPECT_EQ(last["AutoPFaildReason_Div"], "No provisioning server is set.");
    EXPECT_EQ(Poll(), "5");
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::Free);
}

TEST_F(ProvisioningPage, ARunThatNeverAnswersTimesOutAndTheNextCountsAfresh) {
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(browser.Post(kPath, {{"cAUTOPNow", "true"}}).Result(), "101");
        if (run == 0) {
            // The page tells the running state once: the first load gives -2, the second 6.
            EXPECT_EQ(browser.Get(kPath)["AutoPStatus"], "-2");
            EXPECT_EQ(browser.Get(kPath)["AutoPStatus"], "6");
            // Uses up part of the first run's polls before it is ended by hand, so that a count
            // carried over into the second run would show.
            for (int poll = 0; poll < 100; ++poll) Poll();
            CIPCMsgAction::s_iAutoPCheck = AutoPCheck::Applied;
            EXPECT_EQ(Poll(), "0");
            continue;
        }
        // Polls 1 to 1199 still wait, and the 1200th, just below, gives up. Had the count not
        // started afresh, the hundred or so polls of the first run would end this one that much
        // earlier.
        for (int poll = 1; poll < 1200; ++poll) ASSERT_EQ(Poll(), "-2") << poll;
        const Reply reply = browser.Fragment(kPath, "divUpgradeStatus");
        EXPECT_EQ(reply["AutoPStatus_Div"], "1");
        EXPECT_EQ(reply["AutoPFaildReason_Div"], "2;");
        EXPECT_EQ(Poll(), "5");
    }
}

TEST_F(ProvisioningPage, DownloadsSayWhenThereIsNothing) {
    // With no capture there is no link. The same request gives one as soon as the file exists.
    EXPECT_EQ(browser.Fragment(kPath, "divExportPCAP")["ExportPCAP_Div"], "");
    util::WriteFile("/tmp/download/phone.pcap", "x");
    EXPECT_EQ(browser.Fragment(kPath, "divExportPCAP")["ExportPCAP_Div"], "/download/phone.pcap");

    // Makes sure that there is a log to pack.
    rl_log_err("a line for the log");
    EXPECT_EQ(browser.Fragment(kPath, "divExportLog")["ExportLog_Div"], "/download/PhoneLog.tgz");
    EXPECT_TRUE(util::Exists("/tmp/download/PhoneLog.tgz"));
    // The folder in which the logs are gathered is removed once the archive is made.
    EXPECT_FALSE(util::Exists("/tmp/SysLogs"));

    EXPECT_EQ(Export("divExportConfig"), "");
    // The result tells the causes apart: -3 when no key is set, and -1 below, when there is a key
    // but the file cannot be written.
    EXPECT_EQ(browser.Fragment(kPath, "divExportConfig")["ExportConfigResult_Div"], "-3") << "no key";
    WriteSetting(kAesKey, "sesame");
    util::MakeFolders("/tmp/download/config-encrypted.tgz");  // where the backup cannot be written
    const Reply failed = browser.Fragment(kPath, "divExportConfig");
    EXPECT_EQ(failed["ExportConfig_Div"], "");
    EXPECT_EQ(failed["ExportConfigResult_Div"], "-1");
}

TEST_F(ProvisioningPage, AnExportThatCannotCopyEveryFileFailsAndLeavesNoEarlierOne) {
    rl_log_err("a line for the log");
    ASSERT_EQ(browser.Fragment(kPath, "divExportLog")["ExportLog_Div"], "/download/PhoneLog.tgz");
    // Its name begins like that of a message file, so the export picks it up and then fails to
    // copy it. The good archive from just before must not stay behind and pass for the new one.
    util::MakeFolders("/tmp/MessagesOfAFolder");  // no file to copy
    EXPECT_EQ(browser.Fragment(kPath, "divExportLog")["ExportLog_Div"], "");
    EXPECT_FALSE(util::Exists("/tmp/download/PhoneLog.tgz"));

    rl_log_reset_level(-1);  // so that the request itself writes no log
    for (const char* folder : {"/tmp/MessagesOfAFolder", "/tmp/Messages", "/tmp/Messages.0"}) util::Remove(folder);
    // An earlier archive is planted again, as the failure above has removed the first one.
    util::WriteFile("/tmp/download/PhoneLog.tgz", "earlier");
    EXPECT_EQ(browser.Fragment(kPath, "divExportLog")["ExportLog_Div"], "") << "no log file";
    EXPECT_FALSE(util::Exists("/tmp/download/PhoneLog.tgz"));

    ASSERT_EQ(Export("divExportAutopTemplate"), "/download/autop_config_template.cfg");
    // A folder stands where the template is first written, so the export fails before it has
    // anything to offer, and the earlier template has to go as well.
    util::MakeFolders("/tmp/autop_config_template.conf");  // where the template cannot be written
    EXPECT_EQ(Export("divExportAutopTemplate"), "");
    EXPECT_FALSE(util::Exists("/tmp/download/autop_config_template.cfg"));
}

TEST_F(ProvisioningPage, ABackupComesBackWholeAfterTheBoot) {
    WriteSetting(kAesKey, "sesame");
    WriteSetting(kUrl, "http://before");
    SaveSection(Section::Provisioning);
    // A file beside the settings, since the backup has to bring back the whole folder.
    util::WriteFile("/config/Door/list.xml", "<list/>");
    const std::string encrypted = Export("divExportConfig");
    const std::string plain = Export("divExportConfigUnencry");
    ASSERT_EQ(encrypted, "/download/config-encrypted.tgz");
    ASSERT_EQ(plain, "/download/config.tgz");
    EXPECT_EQ(IsDecrypted(Downloaded(encrypted).c_str()), -1);
    // Kept in memory, so that the upload does not depend on the file in the download folder.
    const std::string backup = *util::ReadFile(Downloaded(encrypted));

    // Three kinds of change that the import has to undo: a setting with another value, a file
    // removed and a file added.
    WriteSetting(kUrl, "http://after");
    SaveSection(Section::Provisioning);
    util::Remove("/config/Door/list.xml");
    util::WriteFile("/config/later.xml", "<later/>");

    // With another key the backup cannot be decrypted. The refusal is shown on the page too, and
    // nothing is left staged for the next boot.
    WriteSetting(kAesKey, "another");
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "backup.tgz", backup).Result(), "-1");
    EXPECT_EQ(browser.Get(kPath)["ImportConfigResult"], "-1");
    EXPECT_FALSE(util::Exists("/config/.import"));

    WriteSetting(kAesKey, "sesame");
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "backup.tgz", backup).Result(), "1");
    EXPECT_THAT(util::ListFolder("/tmp/upload"), IsEmpty());  // the uploaded file is gone again
    // The upload has only staged the backup; this is the step that the boot carries out.
    ASSERT_TRUE(store::CarryOutImport());
    // Another program reads the saved settings, so values that this process still holds cannot
    // hide a failed import.
    EXPECT_THAT(Shell("/app/bin/world dump --saved"), HasSubstr("16\t1\thttp://before\n"));
    EXPECT_EQ(util::ReadFile("/config/Door/list.xml"), "<list/>");
    // The import replaces the folder and does not merge into it, so a file made after the backup
    // is gone.
    EXPECT_FALSE(util::Exists("/config/later.xml"));
}

TEST_F(ProvisioningPage, AnImportIsAllOrNothing) {
    // Each one gets a step further than the one before: no archive at all, an archive without
    // store.db, and one whose store.db is no database.
    const std::map<std::string, std::string> kRefused = {
        {"not an archive", "plain text"},
        {"no database", MakeArchive({{"config/a.xml", "<a/>"}})},
        {"a damaged database", MakeArchive({{"config/store.db", std::string(4096, 'x')}})},
    };
    for (const auto& [what, archive] : kRefused) {
        EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "backup.tgz", archive).Result(), "-1") << what;
        EXPECT_FALSE(util::Exists("/config/.import")) << what;
    }
    // A kind that holds a path is refused, and so is a file name without an ending.
    EXPECT_EQ(browser.Upload(kPath, "../ConfigFile", "backup.tgz", "x").Result(), "-1");
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "backup", "x").Result(), "-1");

    // The contents decide, not the ending: these are plain settings under the name of an archive,
    // whose ending may also be in capitals. The backslash and n in the value become a real line
    // break.
    const std::string settings = "16 1 = http://new\\nline\n26 161 = 1\n";
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "setup.TGZ", settings).Result(), "1");
    EXPECT_EQ(SavedSetting(kUrl), "http://new\nline");
    EXPECT_EQ(ReadSetting({Section::Device, 161}), "1");
    // The first line is good and the second is not. The good one must not be applied either, so
    // the address stays as it was.
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "setup.cfg", "16 1 = other\nno line\n").Result(), "-1");
    EXPECT_EQ(ReadSetting(kUrl), "http://new\nline");
}

// The addresses of the items that the pages of the servlet tree mark as secrets.
void AddSecretItems(const pugi::xml_node& node, const std::string& path, std::set<Address>& secrets) {
    for (const pugi::xml_node& servlet : node.children("servlet")) {
        // Builds the same path that a browser asks for: servlet 2 inside servlet 6 gives
        // "id=6&id=2", which is the name FindModel() is asked for.
        const std::string here = (path.empty() ? "id=" : path + "&id=") + servlet.attribute("id").value();
        AddSecretItems(servlet, here, secrets);
        const auto* model = servlet.attribute("createfunction") ? FindModel<CModelBase>(here) : nullptr;
        // A servlet without a page, or one whose model is not found, gives an empty span and so
        // adds nothing.
        for (const PageItem& item : model != nullptr ? model->Table() : std::span<const PageItem>()) {
            // An item without an address of its own has no setting that could be checked, so it is
            // passed over.
            if (item.Is(Item::Secret) && item.address) secrets.insert(*item.address);
        }
    }
}

// What no page shows, a provisioning server is not handed either; and the template, taken in again, keeps it.
TEST_F(ProvisioningPage, TheTemplateCarriesNoSecret) {
    pugi::xml_document models;
    // Secrets that have to be in the set whether or not a page marks them as such; the walk
    // through the servlet tree adds the rest.
    std::set<Address> secrets = {
        setting::kFirstWebAccount + 1,
        setting::kSecondWebAccount + 1,
        {Section::Door, 25},  // system
        {Section::Account0, 81},
        {Section::Account1, 81},  // shown masked
        {Section::BroadSoftDirectory, 16 * 5 + 4},
        {Section::BroadSoftCallLog, 4},
    };
    AddSecretItems(util::ParseXml(models, *util::ReadFile("/app/resources/www/models.xml"), "models"), "", secrets);
    // The list above holds only seven, so this fails if the walk finds too few pages and the test
    // would check next to nothing.
    ASSERT_GT(secrets.size(), 25U);
    const Address kAdminPassword = setting::kFirstWebAccount + 1;
    const std::string digest = ReadSetting(kAdminPassword);
    ASSERT_FALSE(digest.empty());
    for (const Address secret : secrets) {
        EXPECT_TRUE(setting::IsSecret(secret)) << static_cast<int>(secret.section) << " " << secret.key;
        // Most secrets get a word that is easy to find in the template. Those of the Device
        // section other than 1282 keep their values, which is why the text is searched for the
        // administrator's digest too.
        if (secret.section != Section::Device || secret.key == 1282) WriteSetting(secret, "sesame");  // not a log-in
    }
    WriteSetting(kUrl, "http://template");
    const std::string link = Export("divExportAutopTemplate");
    ASSERT_EQ(link, "/download/autop_config_template.cfg");
    const std::string text = *util::ReadFile(Downloaded(link));
    EXPECT_THAT(text, Not(::testing::AnyOf(HasSubstr("sesame"), HasSubstr(digest))));
    // A secret keeps its line in the template but without a value, whereas the account's name,
    // which is none, is written out.
    EXPECT_THAT(text, HasSubstr("\n51 178 = \n"));
    EXPECT_THAT(text, HasSubstr("\n26 325 = \n"));
    EXPECT_THAT(text, HasSubstr("\n26 324 = admin\n"));

    // Both settings are changed before the template is taken in. The address must go back to the
    // template's value, while the empty line of the secret must leave "changed" alone.
    WriteSetting({Section::Door, 178}, "changed");
    WriteSetting(kUrl, "changed");
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "autop.cfg", text).Result(), "1");
    EXPECT_EQ(SavedSetting(kUrl), "http://template");
    EXPECT_EQ(ReadSetting({Section::Door, 178}), "changed");
    EXPECT_EQ(ReadSetting(kAdminPassword), digest);
    // A file that gives a secret does set it.
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "autop.cfg", "51 178 = 2468\n").Result(), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 178}), "2468");
}

TEST_F(ProvisioningPage, TheTemplateCanBeImportedAgain) {
    WriteSetting(kUrl, "http://template");
    const std::string link = Export("divExportAutopTemplate");
    ASSERT_EQ(link, "/download/autop_config_template.cfg");
    const std::string text = *util::ReadFile(Downloaded(link));
    EXPECT_THAT(text, HasSubstr("16 1 = http://template\n"));
    // Some settings are left out of the template altogether and do not even get an empty line.
    EXPECT_THAT(text, Not(HasSubstr("29 5 =")));
    // The file in which the template is put together is gone once it can be downloaded.
    EXPECT_FALSE(util::Exists("/tmp/autop_config_template.conf"));

    WriteSetting(kUrl, "changed");
    EXPECT_EQ(browser.Upload(kPath, "ConfigFile", "autop.cfg", text).Result(), "1");
    EXPECT_EQ(SavedSetting(kUrl), "http://template");
}

}  // namespace
