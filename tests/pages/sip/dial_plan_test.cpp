/*
 * Covers the dial plan page and the files behind it: replace rules (group 0), dial-now rules (1)
 * and block-out rules (2). cCurGroup picks the list, and the commands after it add, edit, delete
 * or clear rules there. A post can answer 0 although a rule was turned down; the page then tells
 * the outcome as AddRuleResult. The dial-now list lives in the file that a setting names, so
 * rename, setting and upload have to agree on the names they allow. The last test leaves a rename
 * half done and loads the library again.
 */
#include "platform/include/cfg_dialplan.h"
#include "platform/include/util/text.h"
#include "tests/support/file_writes.h"
#include "tests/support/web_test.h"

namespace {

using DialPlanPage = WebTest;
constexpr const char* kPath = "id=4&id=7";

// Each column is one string in which & ends the entry of a rule, so a single rule with id 11 gives
// 11& and an empty field gives a bare &.
constexpr const char* kColumns[] = {"RuleAccount", "RuleName",   "RuleValue1", "RuleValue2", "RuleValue3",
                                    "RuleValue4",  "RuleValue5", "RuleValue6", "RuleId"};

// A replace list of `count` rules, with the prefixes 100, 101 and so on.
std::string ReplaceFile(int count) {
    std::string xml = "<DialReplace>";
    for (int i = 0; i < count; ++i)
        xml += util::Format("<Rule ID='%d' Line='0' Prefix='%d' Replace1='9%d'/>", i + 1, 100 + i, i);
    return xml + "</DialReplace>";
}

class DialPlan : public DialPlanPage {
protected:
    Reply Command(const std::string& group, std::vector<Pair> pairs) {
        // The group goes in front, so that the commands behind it meet the right list. The vector
        // is a copy, so the caller's pairs stay as they are.
        pairs.insert(pairs.begin(), {"cCurGroup", group});
        return browser.Post(kPath, pairs);
    }
    // In these tests 1 means done, -2 a prefix that another rule has, -1 a rule or file that
    // cannot be used, and 10 a full list.
    std::string AddResult() { return browser.Get(kPath)["AddRuleResult"]; }
};

TEST_F(DialPlan, AnEmptyListShowsEmptyColumns) {
    const Reply page = browser.Get(kPath);
    for (const char* column : kColumns) EXPECT_EQ(page[column], "") << column;
    EXPECT_EQ(page["RuleNumOfPage"], "0");
    EXPECT_EQ(page["NumOfRules"], "0");
    EXPECT_EQ(page["CurGroup"], "0");
    EXPECT_EQ(page["AccountNum"], "2");
    EXPECT_EQ(page["DialNowRules"], "DialNow.xml");
}

TEST_F(DialPlan, ReplaceRulesAreAddedEditedAndShownInPagesOfTen) {
    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(10)));
    // The fields are account, name, prefix and the replacements, each closed by /. The last one
    // has 70 characters and is cut to 63.
    EXPECT_EQ(Command("0", {{"cRuleAdd", "1/Out & about/0/00/+49/" + std::string(70, 'x') + "/"}}).Result(), "0");
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["AddRuleResult"], "1");
    // Pages count from 0, so the eleventh rule stands alone on page 1.
    EXPECT_EQ(page["CurPage"], "1");
    EXPECT_EQ(page["RuleNumOfPage"], "1");
    EXPECT_EQ(page["NumOfRules"], "11");
    EXPECT_EQ(page["RuleName"], "Out `B about&");
    EXPECT_EQ(page["RuleValue1"], "0&");
    EXPECT_EQ(page["RuleValue2"], "00&");
    EXPECT_EQ(page["RuleValue3"], "+49&");
    EXPECT_EQ(page["RuleValue4"], std::string(63, 'x') + "&");
    EXPECT_EQ(page["RuleValue6"], "&");
    EXPECT_EQ(page["RuleId"], "11&");
    EXPECT_EQ(page["RuleAccount"], "1&");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 33 0"));

    EXPECT_EQ(Command("0", {{"cRuleEdit", "11/0/Out/0/99/"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "1");
    EXPECT_EQ(browser.Get(kPath)["RuleValue2"], "99&");
    // Prefix 100 belongs to rule 1, and 105 in the next command to rule 6.
    EXPECT_EQ(Command("0", {{"cRuleEdit", "11/0/Again/100/"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "-2");
    EXPECT_EQ(Command("0", {{"cRuleAdd", "0/Twice/105/"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "-2");

    // An id without its "/" names no rule.
    EXPECT_EQ(Command("0", {{"cRuleEdit", "11"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "-1");
    EXPECT_EQ(browser.Get(kPath)["RuleValue2"], "99&");

    EXPECT_EQ(Command("0", {{"cRuleDelete", "11/"}}).Result(), "0");
    EXPECT_EQ(browser.Get(kPath)["CurPage"], "0");
}

TEST_F(DialPlan, PagesShowTheirTenAndCountUpToFiveHundred) {
    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(25)));
    Command("0", {{"cCurPage", "2"}});
    Reply page = browser.Get(kPath);
    // Page 2 starts at rule 21, with prefix 120, and holds the five that are left.
    EXPECT_EQ(page["RuleValue1"], "120&121&122&123&124&");
    EXPECT_EQ(page["NumOfRules"], "25");

    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(600)));
    Command("0", {{"cCurPage", "50"}});
    page = browser.Get(kPath);
    // Of the 600 rules in the file, 500 are counted. Page 50 would begin at rule 501, so it is
    // empty, and a further rule is turned down with 10.
    EXPECT_EQ(page["NumOfRules"], "500");
    EXPECT_EQ(page["RuleNumOfPage"], "0");
    EXPECT_EQ(Command("0", {{"cRuleAdd", "0/More/1/"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "10");
}

TEST_F(DialPlan, DeleteAndClear) {
    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(8)));
    // Rules 3 and 7 go. The 9 names no rule here and does not fail the post.
    EXPECT_EQ(Command("0", {{"cRuleDelete", "3/7/9"}}).Result(), "0");
    EXPECT_EQ(browser.Get(kPath)["RuleId"], "1&2&4&5&6&8&");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 33 0"));

    // A deletion that could not be written fails, and nobody hears of it.
    FillConfig();
    EXPECT_EQ(Command("0", {{"cRuleDelete", "1/"}}).Result(), "-1");
    EXPECT_THAT(bus.Take(), IsEmpty());
    util::Remove("/config/filler");
    EXPECT_EQ(browser.Get(kPath)["RuleId"], "1&2&4&5&6&8&");

    for (const char* group : {"1", "2"}) {
        EXPECT_EQ(Command(group, {{"cRuleClear", "1"}}).Result(), "0");
        EXPECT_THAT(bus.Take(), IsEmpty());
    }
    EXPECT_EQ(Command("0", {{"cRuleClear", "1"}}).Result(), "0");
    EXPECT_EQ(browser.Get(kPath)["NumOfRules"], "0");
}

TEST_F(DialPlan, APostOfManyDeletionsWritesTheListOnce) {
    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(500)));
    // The watch begins after the file is set up, so the count covers the post alone.
    FileWrites writes(kDialReplaceFile);
    std::string ids;
    for (int id = 1; id <= 450; ++id) ids += std::to_string(id) + "/";
    EXPECT_EQ(Command("0", {{"cRuleDelete", ids}}).Result(), "0");
    EXPECT_EQ(writes.Count(), 1);
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["NumOfRules"], "50");
    EXPECT_EQ(page["RuleId"], "491&492&493&494&495&496&497&498&499&500&") << "the last page, of the rules that stay";
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 33 0"));
}

TEST_F(DialPlan, DialNowAndBlockOutRulesHaveAPrefixAndALimit) {
    // A dial-now rule has just an account and a prefix, and the prefix is cut from 30 characters
    // to 27.
    EXPECT_EQ(Command("1", {{"cRuleAdd", "1/" + std::string(30, '1') + "/"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "1");
    Command("1", {{"cRuleAdd", "0/1 & 2/"}});
    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["CurGroup"], "1");
    EXPECT_EQ(page["RuleValue1"], std::string(27, '1') + "&1`D`B`D2&");
    EXPECT_EQ(page["RuleAccount"], "1&0&");
    // The name column is empty altogether for this kind of rule, while the unused value column
    // still gives an empty entry per rule.
    EXPECT_EQ(page["RuleName"], "");
    EXPECT_EQ(page["RuleValue2"], "&&");
    EXPECT_EQ(page["RuleId"], "1&2&");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 32 0", "all 0x1 32 0"));

    // Ten block-out rules fill the list, and the eleventh gets 10. A prefix is cut to 63
    // characters here: the 4 of "9 & " and 59 of the 70 y.
    for (int i = 0; i < 10; ++i)
        Command("2", {{"cRuleAdd", util::Format("0/%d & %s/", i, std::string(70, 'y').c_str())}});
    EXPECT_EQ(Command("2", {{"cRuleAdd", "0/10/"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "10");
    page = browser.Get(kPath);
    EXPECT_EQ(page["RuleNumOfPage"], "10");
    EXPECT_THAT(page["RuleValue1"], HasSubstr("9 `B " + std::string(59, 'y') + "&"));
    Command("2", {{"cRuleEdit", "1/1/00/"}, {"cRuleDelete", "2/"}});
    EXPECT_EQ(browser.Get(kPath)["RuleValue1"].substr(0, 3), "00&");
    EXPECT_EQ(browser.Get(kPath)["RuleNumOfPage"], "9");
    // The number of rules in this group is in RuleNumOfPage; NumOfRules stays 0.
    EXPECT_EQ(browser.Get(kPath)["NumOfRules"], "0");

    for (int i = 0; i < 48; ++i) Command("1", {{"cRuleAdd", util::Format("0/%d/", i)}});
    // The two rules from above and these 48 make 50, the limit, and all are shown on one page.
    EXPECT_EQ(browser.Get(kPath)["RuleNumOfPage"], "50");
    Command("1", {{"cRuleAdd", "0/more/"}});
    EXPECT_EQ(AddResult(), "10");
}

TEST_F(DialPlan, SettingsAreSavedAtOnceAndTheAreaCodeAfterTheWalk) {
    EXPECT_EQ(
        browser.Post(kPath, {{"cAreaCodeCode", "030"}, {"cDialNowDelay", "3"}, {"cAreaCodeAccount", "1"}}).Result(),
        "0");
    EXPECT_EQ(SavedSetting({Section::AreaCode, 0}), "030");
    EXPECT_EQ(SavedSetting({Section::Features, 192}), "3");
    // Section 24 comes from the delay and is announced during the walk; the area code, section 23,
    // follows at the end although its item was posted first.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 24 0", "all 0x1 23 0"));
    EXPECT_EQ(browser.Get(kPath)["AreaCodeCode"], "030");

    EXPECT_EQ(browser.Post(kPath, {{"cDialNowRules", "Other.xml"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Features, 194}), "Other.xml");
    // Another file name means other rules, so section 32, that of the dial-now rules, is announced
    // after the setting.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 24 0", "all 0x1 32 0"));
}

TEST_F(DialPlan, RenamingTheDialNowFileCarriesItsNameOver) {
    EXPECT_EQ(Command("1", {{"cRuleAdd", "0/110/"}}).Result(), "0");
    EXPECT_EQ(browser.Post(kPath, {{"cRenameModule", "DialNow.xml/Office.xml"}}).Result(), "0");
    EXPECT_TRUE(util::Exists(std::string(kDialRuleFolder) + "Office.xml"));
    EXPECT_EQ(SavedSetting({Section::Features, 194}), "Office.xml");

    // The rules are where the setting says, for the page as for the device.
    EXPECT_EQ(browser.Get(kPath)["RuleValue1"], "110&");
    Command("1", {{"cRuleAdd", "1/112/"}});
    Command("1", {{"cRuleEdit", "1/0/111/"}});
    EXPECT_EQ(browser.Get(kPath)["RuleValue1"], "111&112&");
    Command("1", {{"cRuleDelete", "2/"}});
    // Were a command to write under the old name, this file would be back.
    EXPECT_FALSE(util::Exists(std::string(kDialRuleFolder) + "DialNow.xml"));
    const auto office = util::ReadFile(std::string(kDialRuleFolder) + "Office.xml");
    EXPECT_THAT(office.value_or(""), HasSubstr("111"));
    EXPECT_THAT(office.value_or(""), Not(HasSubstr("112")));

    // With BlockOut.xml gone, its name has to be refused for what it is and not because a file is
    // in the way.
    util::Remove(kBlockOutFile);
    for (const char* names : {"Office.xml/../Office.xml", "Office.xml/DialReplace.xml", "Office.xml/BlockOut.xml",
                              "Missing.xml/New.xml", "../DialRule/Office.xml/New.xml", "Office.xml", "Office.xml/"}) {
        EXPECT_EQ(browser.Post(kPath, {{"cRenameModule", names}}).Result(), "-1") << names;
    }
    EXPECT_TRUE(util::Exists(std::string(kDialRuleFolder) + "Office.xml"));
    EXPECT_EQ(util::ReadFile(kDialReplaceFile)->find("Office"), std::string::npos);
    EXPECT_FALSE(util::Exists(kBlockOutFile));

    // The journal keeps a name a line, so a name of several lines would leave one that no boot can finish.
    FileWrites journal("/config/Phone/General/DialNowRename");
    for (const char* names : {"Office.xml/New\nName.xml", "Office.xml/New\r\nName.xml", "Office.xml/Tab\t.xml"}) {
        EXPECT_EQ(browser.Post(kPath, {{"cRenameModule", names}}).Result(), "-1") << names;
    }
    // Here the line break arrives as %0A, so the name has to be checked after decoding.
    EXPECT_EQ(browser.PostBody(kPath, "Operation=Submit&cRenameModule=Office.xml/New%0AName.xml").Result(), "-1");
    EXPECT_EQ(journal.Count(), 0);
    EXPECT_EQ(SavedSetting({Section::Features, 194}), "Office.xml");
}

TEST_F(DialPlan, OnlyTheDialNowFileIsRenamed) {
    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(2)));
    Command("2", {{"cRuleAdd", "0/0900/"}});
    // Spare.xml lies in the rule folder but is not the file that the setting names, so it may not
    // be renamed either.
    ASSERT_TRUE(util::WriteFile(std::string(kDialRuleFolder) + "Spare.xml", "<DialNow/>"));
    for (const char* names : {"DialReplace.xml/Other.xml", "BlockOut.xml/Other.xml", "Spare.xml/Other.xml"}) {
        EXPECT_EQ(browser.Post(kPath, {{"cRenameModule", names}}).Result(), "-1") << names;
    }
    EXPECT_FALSE(util::Exists(std::string(kDialRuleFolder) + "Other.xml"));
    EXPECT_EQ(browser.Get(kPath)["RuleValue1"], "0900&");
    Command("0", {});
    EXPECT_EQ(browser.Get(kPath)["NumOfRules"], "2");
    EXPECT_EQ(browser.Get(kPath)["DialNowRules"], "DialNow.xml");
}

// The names that a rename refuses are refused wherever the setting is set, and a setting that names no dial-now file
// all the same, as another process may make it, has no rules.
TEST_F(DialPlan, TheDialNowSettingTakesOnlyTheNameOfADialNowFile) {
    constexpr const char* kRefused[] = {"../BlockOut.xml", "BlockOut.xml", "DialReplace.xml", "../x.xml", ""};
    for (const char* name : kRefused) {
        EXPECT_EQ(browser.Post(kPath, {{"cDialNowRules", name}}).Result(), "-1") << name;
        EXPECT_EQ(ReadSetting({Section::Features, 194}), "DialNow.xml") << name;
        // A settings file has lines of section, item and value, so this one sets the same item as
        // the post; its refusal is -2 instead of -1.
        const std::string settings = util::Format("24 194 = %s\n", name);
        EXPECT_EQ(browser.Upload("id=130&id=23", "Config", "one.cfg", settings).Result(), "-2") << name;
        EXPECT_EQ(ReadSetting({Section::Features, 194}), "DialNow.xml") << name;
    }
    EXPECT_EQ(Command("1", {{"cRuleAdd", "0/110/"}}).Result(), "0");
    EXPECT_EQ(AddResult(), "1");
    EXPECT_EQ(browser.Upload("id=130&id=23", "Config", "one.cfg", "24 194 = Night.xml\n").Result(), "1");
    EXPECT_EQ(SavedSetting({Section::Features, 194}), "Night.xml");

    for (const char* name : kRefused) {
        // Written straight into the setting, the name meets none of the checks above, so the add
        // itself has to turn it down: the post answers 0 and AddRuleResult is -1.
        WriteSetting({Section::Features, 194}, name);
        EXPECT_EQ(Command("1", {{"cRuleAdd", "0/120/"}}).Result(), "0") << name;
        EXPECT_EQ(AddResult(), "-1") << name;
        EXPECT_EQ(browser.Get(kPath)["RuleNumOfPage"], "0") << name;
    }
    EXPECT_THAT(util::ReadFile(kBlockOutFile).value_or(""), Not(HasSubstr("120")));
    EXPECT_THAT(util::ReadFile(kDialReplaceFile).value_or(""), Not(HasSubstr("120")));
    // This is where ../BlockOut.xml would lead from the rule folder.
    EXPECT_FALSE(util::Exists("/config/Phone/General/BlockOut.xml"));
}

TEST_F(DialPlan, AnUploadedRuleFileTakesThePlaceOfTheRulesOnlyWhenItIsSound) {
    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(3)));
    // The reasons for refusal, in turn: a wrong extension, a wrong kind, no extension, an id that
    // is no number, a wrong root element, no XML, and 501 rules against a limit of 500.
    for (const auto& [kind, name, data] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Rules", "rules.txt", ReplaceFile(1)},
             {"Contacts", "rules.xml", ReplaceFile(1)},
             {"Rules", "rules", ReplaceFile(1)},
             {"Rules", "rules.xml", "<DialReplace><Rule ID='x'/></DialReplace>"},
             {"Rules", "rules.xml", "<Other/>"},
             {"Rules", "rules.xml", "not xml"},
             {"Rules", "rules.xml", ReplaceFile(501)},
         }) {
        EXPECT_EQ(browser.Upload(kPath, kind, name, data).Result(), "-1") << kind << " " << name;
        EXPECT_EQ(browser.Get(kPath)["DialRuleResult"], "-1");
        EXPECT_EQ(browser.Get(kPath)["NumOfRules"], "3");
    }

    // The extension may be in capitals. The rule without an id takes 2, as the other one has 1,
    // and the list is shown by id, so prefix 7 comes before 5.
    EXPECT_EQ(browser
                  .Upload(kPath, "Rules", "RULES.XML",
                          "<DialReplace><Rule Prefix='5' Replace1='6'/><Rule ID='1' Prefix='7'/></DialReplace>")
                  .Result(),
              "1");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["DialRuleResult"], "1");
    EXPECT_EQ(page["RuleValue1"], "7&5&");
    EXPECT_EQ(page["RuleId"], "1&2&");
}

TEST_F(DialPlan, AnUploadedRuleFileIsAnnouncedAsARuleIs) {
    bus.Take();
    EXPECT_EQ(browser.Upload(kPath, "Rules", "rules.xml", "<Other/>").Result(), "-1");
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_EQ(browser.Upload(kPath, "Rules", "rules.xml", ReplaceFile(2)).Result(), "1");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 33 0"));
}

TEST_F(DialPlan, ExportsTheReplaceRules) {
    ASSERT_TRUE(util::WriteFile(kDialReplaceFile, ReplaceFile(2)));
    // Asking for this fragment builds the archive under /tmp; the answer is its path for the
    // browser.
    EXPECT_EQ(browser.Fragment(kPath, "divExportRules")["ExportRules_Div"], "/download/DialReplace.tgz");
    EXPECT_TRUE(util::Exists("/tmp/download/DialReplace.tgz"));
    EXPECT_FALSE(browser.Fragment(kPath, "divOther").Has("ExportRules_Div"));
}

}  // namespace

namespace {

// What a power cut leaves of a rename from "DialNow.xml" to "Office.xml": the journal, with the file renamed or not.
// The boot that follows, which loads the library, makes the setting name the file again.
TEST(DialNowRename, TheBootAfterACutLeavesTheSettingNamingTheRules) {
    constexpr const char* kJournal = "/config/Phone/General/DialNowRename";
    const std::string office = std::string(kDialRuleFolder) + "Office.xml";
    DIALNOW_DATA_T rule{};
    util::CopyText(rule.prefix, "110");
    for (const bool renamed : {false, true}) {
        // The second round starts over, as the first leaves its own setting and rule file behind.
        WriteSetting({Section::Features, 194}, "DialNow.xml");
        SaveSection(Section::Features);
        util::Remove(office);
        util::Remove(std::string(kDialRuleFolder) + "DialNow.xml");
        ASSERT_EQ(cfg_add_dialnow_data((std::string(kDialRuleFolder) + "DialNow.xml").c_str(), &rule), 0);
        // The journal holds the old name and then the new one, a line each.
        ASSERT_TRUE(util::ReplaceFile(kJournal, "DialNow.xml\nOffice.xml\n"));
        // This is the cut between the two steps: the file has its new name while the setting still
        // has the old one.
        if (renamed) ASSERT_EQ(cfg_rename_dialnow_file("DialNow.xml", "Office.xml"), 0);
        {
            const LoadedLibrary library;
            const std::string named = SavedSetting({Section::Features, 194});
            // The file decides: if it was renamed, the setting follows to Office.xml; if not, the
            // rename is dropped and DialNow.xml stays.
            EXPECT_EQ(named, renamed ? "Office.xml" : "DialNow.xml");
            const std::string file = std::string(kDialRuleFolder) + named;
            EXPECT_THAT(util::ReadFile(file).value_or(""), HasSubstr("110")) << named;
            // The journal goes in both cases, so a later boot has nothing left to finish.
            EXPECT_FALSE(util::Exists(kJournal));
        }
    }
}

}  // namespace
