// Every export, on every page that has one: one that fails leaves nothing that could pass for its file.
#include "tests/support/web_test.h"

namespace {

using Exports = WebTest;

TEST_F(Exports, AFailedExportLeavesNoEarlierFileBehind) {
    WriteSetting({Section::Provisioning, 32}, "sesame");  // the key of the encrypted backup
    // Each row joins a page and its div to the key that the reply uses and the file that the link
    // names. Three rows share ExportConfig_Div, so the file name is what tells them apart.
    const struct {
        const char* path;
        const char* div;
        const char* reply;
        const char* file;
    } exports[] = {
        {"id=130&id=18", "divExportUserData", "ExportUserData_Div", "UserData.tgz"},
        {"id=130&id=19", "divExportRFKey", "ExportRFKey_Div", "RFkey.tgz"},
        {"id=130&id=20", "divExportPKey", "ExportPKey_Div", "PWDkey.tgz"},
        {"id=130&id=21", "divExportSchedule", "ExportSchedule_Div", "UserSchedule.tgz"},
        {"id=130&id=22", "divExportDoorLog", "ExportDoorLog_Div", "DoorLog.tgz"},
        {"id=130&id=23", "divExportConfig", "ExportConfig_Div", "config-encrypted.tgz"},
        {"id=130&id=23", "divExportPrivateKey", "ExportPrivateKey_Div", "PrivateKey.tgz"},
        {"id=5&id=1", "divExportCsvContact", "ExportContact_Div", "PhoneContacts.tgz"},
        {"id=5&id=1", "divExportBlackList", "ExportBlackList_Div", "PhoneBlackList.tgz"},
        {"id=4&id=7", "divExportRules", "ExportRules_Div", "DialReplace.tgz"},
        {"id=6&id=2", "divExportLog", "ExportLog_Div", "PhoneLog.tgz"},
        {"id=6&id=2", "divExportConfigUnencry", "ExportConfig_Div", "config.tgz"},
        {"id=6&id=2", "divExportAutopTemplate", "ExportConfig_Div", "autop_config_template.cfg"},
    };
    for (const auto& each : exports) {
        const std::string file = std::string("/tmp/download/") + each.file;
        const std::string link = std::string("/download/") + each.file;
        // A first export with room to spare proves that the row itself is right. Without it, a
        // misspelt div would also give an empty reply below and pass for a failed export.
        ASSERT_EQ(browser.Fragment(each.path, each.div)[each.reply], link) << each.div;
        ASSERT_TRUE(util::ReplaceFile(file, "earlier")) << each.div;
        FillTmp();
        // What the earlier file's room is enough for may still be made.
        const std::string reply = browser.Fragment(each.path, each.div)[each.reply];
        EXPECT_THAT(reply, ::testing::AnyOf("", link)) << each.div;
        // The file must be there exactly when the reply links to it: a failure leaves neither, a
        // success leaves both.
        EXPECT_EQ(util::ReadFile(file).has_value(), !reply.empty()) << each.div;
        // Holds for a missing file too, since an empty optional differs from any text.
        EXPECT_NE(util::ReadFile(file), "earlier") << each.div;
        // Gives the next row its room back, which its first export needs.
        util::Remove("/tmp/filler");
    }
}

}  // namespace
