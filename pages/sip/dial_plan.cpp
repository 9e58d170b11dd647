// The dial plan: numbers that are replaced, dialled at once or barred, and the area code. The page shows one of the
// three rule lists at a time; all browsers share which one, and each command names the list that it was made in.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
#include "platform/include/cfg_dialplan.h"
#include "platform/include/util/files.h"

namespace {

enum RuleGroup { kReplace = 0, kDialNow = 1 };  // any other is block-out

constexpr int kReplaceRulesPerPage = 10;
constexpr int kUploadDone = 1;

constexpr PageItem kItems[] = {
    {"AreaCodeCode", {Section::AreaCode, 0}},       {"AreaCodeMinLength", {Section::AreaCode, 2}},
    {"AreaCodeMaxLength", {Section::AreaCode, 1}},  {"AreaCodeAccount", {Section::AreaCode, 3}},
    {"DialNowDelay", {Section::Features, 192}},     {"DialAllDelay", {Section::Features, 193}},
    {"DialNowRules", {Section::Features, 194}},  // the name of a dial-now rule file
    {"DialNowWaitDelay", {Section::Features, 196}}, {"KeyAsSend", {Section::Features, 864}},
};
using setting::kDialNowRules;

// While a rename of the dial-now file runs: its old name and its new one, each ended by a line break.
constexpr const char* kRenameJournal = "/config/Phone/General/DialNowRename";

// The dial-now rules are where the device looks for them: in the file that DialNowRules names. "" when it names none.
std::string DialNowFile() {
    const std::string name = ReadSetting(kDialNowRules);
    return IsDialNowFileName(name) ? kDialRuleFolder + name : "";
}

// Finishes a rename of the dial-now file that a power cut stopped between the file and the setting, so that the
// setting names the file again. False when the setting could not be saved: the journal then stays for the next try.
bool FinishRename() {
    const auto journal = util::ReadFile(kRenameJournal);
    if (!journal) return true;
    const std::vector<std::string_view> names = util::Split(*journal, '\n');
    if (names.size() == 3 && ReadSetting(kDialNowRules) == names[0] &&
        !util::Exists(kDialRuleFolder + std::string(names[0])) &&
        util::Exists(kDialRuleFolder + std::string(names[1]))) {
        rl_log_info("the dial-now rule file was renamed to %s before a power cut", std::string(names[1]).c_str());
        ChangedSections changed;
        changed.Set(kDialNowRules, std::string(names[1]));
        if (changed.Save() != result::kOk) return false;
    }
    return util::Remove(kRenameJournal);
}

// What the page shows of an add or an edit.
int SetAddRuleResult(int storeResult) {
    switch (storeResult) {
        case 0: return 1;
        case CFG_RULE_EXISTS: return -2;
        case CFG_RULES_FULL: return CFG_RULES_FULL;
        default: return -1;
    }
}

// A posted rule is its fields, each followed by "/": line, name, prefix and five replacements.
DIALREPLACE_DATA_T SetDialRepByString(std::string_view text) {
    const std::vector<std::string> fields = PostedFields(text, 8);
    DIALREPLACE_DATA_T rule{};
    rule.line = util::ToInt(fields[0]);
    util::CopyText(rule.name, fields[1]);
    util::CopyText(rule.prefix, fields[2]);
    util::CopyText(rule.replace, fields[3]);
    util::CopyText(rule.replace2, fields[4]);
    util::CopyText(rule.replace3, fields[5]);
    util::CopyText(rule.replace4, fields[6]);
    util::CopyText(rule.replace5, fields[7]);
    return rule;
}

// Line and prefix, each followed by "/".
template <class Rule>
Rule SetPrefixRuleByString(std::string_view text) {
    const std::vector<std::string> fields = PostedFields(text, 2);
    Rule rule{};
    rule.line = util::ToInt(fields[0]);
    util::CopyText(rule.prefix, fields[1]);
    return rule;
}

// Which lists a post has changed, for the other processes.
struct Touched {
    bool replace = false;
    bool dialNow = false;
    bool blockOut = false;
    bool areaCode = false;
};

class CPhoneDialPlanModel : public CModelBase {
public:
    CPhoneDialPlanModel() : CModelBase(12, kItems) { FinishRename(); }

    int GetCfgData(PageValueMap& values) override {
        if (m_group == kReplace) {
            PutReplaceRows(values);
        } else {
            PutPrefixRows(values);
        }
        values.Put("CurGroup", *m_group);
        values.Put("AccountNum", kSipAccounts);
        values.Put("NumOfRules", *m_numOfRules);
        values.Put("CurPage", m_replacePage->Page());
        SetResultCodeOfPage("AddRuleResult", m_addRuleResult, values);
        SetResultCodeOfPage("DialRuleResult", m_dialRuleResult, values);
        return CModelBase::GetCfgData(values);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divExportRules")
            values.Put("ExportRules_Div", ExportPacked(kDialReplaceFile, "DialReplace.tgz"));
        return result::kOk;
    }

    int SetCfgData(std::string& body) override {
        Touched touched;
        bool failed = false;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cCurGroup") {
                m_group = util::ToInt(value);
                continue;
            }
            if (name == "cCurPage") {
                m_replacePage->TurnTo(util::ToInt(value));
                continue;
            }
            if (name == "cDialNowRules") {
                if (!IsDialNowFileName(value)) {
                    rl_log_info("CPhoneDialPlanModel::%s refused the dial-now file %s", __func__, value.c_str());
                    failed = true;
                    continue;
                }
                m_dialNowPage->TurnTo(0);
                touched.dialNow = true;
            } else if (name == "cRenameModule") {
                if (!RenameDialNowFile(value)) {
                    failed = true;
                    continue;
                }
            } else if (name == "cRuleDelete") {
                failed = DeleteAll(value, touched) != 0 || failed;
                continue;
            } else if (name == "cRuleClear") {
                if (m_group == kReplace) Clear(touched);
                continue;
            } else if (name == "cRuleAdd") {
                m_addRuleResult = SetAddRuleResult(Add(value, touched));
                continue;
            } else if (name == "cRuleEdit") {
                m_addRuleResult = SetAddRuleResult(Edit(value, touched));
                continue;
            }
            failed = !StoreSetting(name, value, touched) || failed;
        }

        if (touched.replace) BroadcastSection(Section::DialReplace);
        if (touched.dialNow) BroadcastSection(Section::DialNow);
        if (touched.blockOut) BroadcastSection(Section::BlockOut);
        if (touched.areaCode) {
            failed = SaveSection(Section::AreaCode) != 0 || failed;
            BroadcastSection(Section::AreaCode);
        }
        return failed ? result::kFailed : result::kOk;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        if (kind != "Rules" || !util::HasExtension(file.name, ".xml")) {
            rl_log_err("CPhoneDialPlanModel::%s upload type error", __func__);
            return m_dialRuleResult = result::kFailed;
        }
        // A file that the store could not read, or a failed copy, would leave the device without rules.
        if (const int refused = ReplaceLiveList(kDialReplaceFile, file, cfg_check_dialreplace_file, result::kFailed)) {
            rl_log_err("CPhoneDialPlanModel::%s rule file refused", __func__);
            return m_dialRuleResult = refused;
        }
        cfg_sort_dialreplace_list();
        // As after a single rule's change: the other processes read the list again.
        BroadcastSection(Section::DialReplace);
        m_replacePage->TurnTo(0);
        return m_dialRuleResult = kUploadDone;
    }

    size_t LargestUpload(const std::string& /*kind*/) const override { return LargestListFile(kMaxDialReplaceRules); }

private:
    void PutReplaceRows(PageValueMap& values) {
        Columns rows("RuleAccount", "RuleName", "RuleValue1", "RuleValue2", "RuleValue3", "RuleValue4", "RuleValue5",
                     "RuleValue6", "RuleId");
        const StoreList rules(cfg_get_dialreplace_list(), cfg_destroy_dialreplace_list);
        const auto table = rules.Table(kMaxDialReplaceRules);
        for (const DIALREPLACE_DATA_T* rule : m_replacePage->Rows(table)) {
            rows.AddRow(rule->line, rule->name, rule->prefix, rule->replace, rule->replace2, rule->replace3,
                        rule->replace4, rule->replace5, rule->id);
        }
        m_numOfRules = static_cast<int>(table.size());
        rows.PutInto(values);
        values.Put("RuleNumOfPage", rows.RowCount());
    }

    // Rows of dial-now or block-out rules, which have no name and one value.
    void PutPrefixRows(PageValueMap& values) const {
        Columns rows("RuleAccount", "RuleValue1", "RuleValue2", "RuleValue3", "RuleValue4", "RuleValue5", "RuleValue6",
                     "RuleId");
        if (m_group == kDialNow) {
            const std::string file = DialNowFile();
            const StoreList rules(file.empty() ? nullptr : cfg_get_dialnow_list(file.c_str()),
                                  cfg_destroy_dialnow_list);
            const auto table = rules.Table();
            for (const DIALNOW_DATA_T* rule : m_dialNowPage->Rows(table)) {
                rows.AddRow(rule->line, Cell::Escaped(rule->prefix), "", "", "", "", "", rule->id);
            }
        } else {
            const StoreList rules(cfg_get_blockout_list(), cfg_destroy_blockout_list);
            for (const BLOCKOUT_DATA_T* rule : rules.Table(kMaxBlockOutRules)) {
                rows.AddRow(rule->line, rule->prefix, "", "", "", "", "", rule->id);
            }
        }
        rows.PutInto(values);
        values.Put("RuleName", "");
        values.Put("RuleNumOfPage", rows.RowCount());
    }

    // The replace list's last page, where an added rule is.
    void UpdageCurPage() {
        const StoreList rules(cfg_get_dialreplace_list(), cfg_destroy_dialreplace_list);
        m_replacePage->TurnToLast(static_cast<int>(rules.Table(kMaxDialReplaceRules).size()));
    }

    void Delete(int id, Touched& touched) {
        if (m_group == kReplace) {
            touched.replace = true;
            cfg_remove_dialreplace_data(id);
            UpdageCurPage();
        } else if (m_group == kDialNow) {
            touched.dialNow = true;
            if (const std::string file = DialNowFile(); !file.empty()) cfg_remove_dialnow_data(file.c_str(), id);
        } else {
            touched.blockOut = true;
            cfg_remove_blockout_data(id);
        }
    }

    // However many rules a post deletes, the replace and block-out lists are written once. The dial-now list, of at
    // most 50 rules, lies in whichever file the setting names, and is written at each. Other processes hear only of
    // lists that were written.
    int DeleteAll(const std::string& ids, Touched& touched) {
        const bool holds = m_group != kDialNow;
        if (holds) cfg_begin_list_changes();
        Touched deleting = touched;
        for (const int id : PostedIds(ids)) Delete(id, deleting);
        const int result = holds ? cfg_end_list_changes() : 0;
        if (result == 0) touched = deleting;
        return result;
    }

    void Clear(Touched& touched) {
        touched.replace = true;
        cfg_clear_dialreplace_data();
        UpdageCurPage();
    }

    int Add(std::string_view text, Touched& touched) {
        if (m_group == kReplace) {
            touched.replace = true;
            const DIALREPLACE_DATA_T rule = SetDialRepByString(text);
            const int result = cfg_add_dialreplace_data(&rule);
            UpdageCurPage();
            return result;
        }
        if (m_group == kDialNow) {
            touched.dialNow = true;
            const std::string file = DialNowFile();
            const auto rule = SetPrefixRuleByString<DIALNOW_DATA_T>(text);
            return file.empty() ? result::kFailed : cfg_add_dialnow_data(file.c_str(), &rule);
        }
        touched.blockOut = true;
        const auto rule = SetPrefixRuleByString<BLOCKOUT_DATA_T>(text);
        return cfg_add_blockout_data(&rule);
    }

    // The rule's id, "/", and the rule.
    int Edit(std::string_view text, Touched& touched) {
        std::string idText;
        const auto id = fcgiCom::ParseSplitStr(text, "/", idText) == 0 ? util::ParseInt(idText) : std::nullopt;
        if (!id) return result::kFailed;
        if (m_group == kReplace) {
            touched.replace = true;
            const DIALREPLACE_DATA_T rule = SetDialRepByString(text);
            return cfg_set_dialreplace_data(*id, &rule);
        }
        if (m_group == kDialNow) {
            touched.dialNow = true;
            const std::string file = DialNowFile();
            const auto rule = SetPrefixRuleByString<DIALNOW_DATA_T>(text);
            return file.empty() ? result::kFailed : cfg_set_dialnow_data(file.c_str(), *id, &rule);
        }
        touched.blockOut = true;
        const auto rule = SetPrefixRuleByString<BLOCKOUT_DATA_T>(text);
        return cfg_set_blockout_data(*id, &rule);
    }

    // The old name, "/", and the new one. Only the file that DialNowRules names is renamed, and the setting follows it.
    // A journal lets the next boot finish what a power cut stops between the two, so that the saved setting always
    // names the file.
    static bool RenameDialNowFile(std::string_view names) {
        std::string oldName;
        fcgiCom::ParseSplitStr(names, "/", oldName);
        const std::string newName(names);
        if (!FinishRename() || oldName != ReadSetting(kDialNowRules) || !IsDialNowFileName(oldName) ||
            !IsDialNowFileName(newName)) {
            rl_log_info("CPhoneDialPlanModel::%s refused %s to %s", __func__, oldName.c_str(), newName.c_str());
            return false;
        }
        if (!util::ReplaceFile(kRenameJournal, oldName + "\n" + newName + "\n", util::kPrivateFile)) return false;
        if (cfg_rename_dialnow_file(oldName.c_str(), newName.c_str()) != 0) {
            FinishRename();
            return false;
        }
        ChangedSections changed;
        changed.Set(kDialNowRules, newName);
        if (changed.Save() == result::kOk) {
            util::Remove(kRenameJournal);
            return true;
        }
        // The saved setting still names the old file, so the file keeps that name; if it cannot, the journal has the
        // setting follow it at the next boot.
        if (cfg_rename_dialnow_file(newName.c_str(), oldName.c_str()) == 0) util::Remove(kRenameJournal);
        return false;
    }

    // False when it could not be stored.
    bool StoreSetting(const std::string& name, const std::string& value, Touched& touched) {
        const auto address = TransToCfgFun(Road::Save, name);
        if (!address) {
            rl_log_info("not find a cfg_set function to call name=%s", name.c_str());
            return true;
        }
        if (CheckDataFormat(name, value) != 0) {
            rl_log_err("data format wrong!");
            return true;
        }
        if (address->section == Section::AreaCode) {
            touched.areaCode = true;
            return areacode_set_string(static_cast<int>(address->section), address->key, value.c_str()) == 0;
        }
        ChangedSections changed;
        Store(name, value, changed);
        return changed.SaveAndBroadcast() == 0;
    }

    PerSession<int> m_group{kReplace};
    PageResult m_addRuleResult;
    PerSession<Pager> m_replacePage{Pager(kReplaceRulesPerPage)};
    PerSession<int> m_numOfRules;  // of the replace list, when it was last shown
    PageResult m_dialRuleResult;
    PerSession<Pager> m_dialNowPage{Pager(kMaxDialNowRules)};
};

using CPhoneDialPlanView = PlainView<12, "phoneDialPlan">;

}  // namespace

EXPORT_SERVLET(createPhoneDialPlanModel, CPhoneDialPlanModel)
EXPORT_SERVLET(createPhoneDialPlanView, CPhoneDialPlanView)
