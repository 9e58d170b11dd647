// Dial rules: three lists, each kept in an XML file of its own.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/include/cfg.h"
#include "platform/include/cfg_dialplan.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/store/linked_list.h"
#include "platform/store/xml_file.h"

namespace {

void ReplaceFields(store::XmlFields& field, DIALREPLACE_DATA_T& rule) {
    field("ID", rule.id);
    field("Line", rule.line);
    field("Name", rule.name);
    field("Prefix", rule.prefix);
    field("Replace1", rule.replace);
    field("Replace2", rule.replace2);
    field("Replace3", rule.replace3);
    field("Replace4", rule.replace4);
    field("Replace5", rule.replace5);
}

template <class Rule>
void PrefixFields(store::XmlFields& field, Rule& rule) {
    field("ID", rule.id);
    field("Line", rule.line);
    field("Prefix", rule.prefix);
}

store::XmlList<DIALREPLACE_DATA_T> g_replaceRules(kDialReplaceFile, "DialReplace", {"Rule", ReplaceFields});
store::XmlList<BLOCKOUT_DATA_T> g_blockOutRules(kBlockOutFile, "BlockOut", {"Rule", PrefixFields<BLOCKOUT_DATA_T>});

// Any file that a page names, so without a cache of its own.
store::XmlList<DIALNOW_DATA_T> DialNowRules(const char* file) {
    return {file != nullptr ? file : "", "DialNow", {"Rule", PrefixFields<DIALNOW_DATA_T>}};
}

template <class Rule>
bool IsSameRule(const Rule& a, const Rule& b) {
    return a.line == b.line && util::TextOf(a.prefix) == util::TextOf(b.prefix);
}

template <class Rule>
int NextId(const std::vector<Rule>& rules) {
    const auto last = std::ranges::max_element(rules, {}, &Rule::id);
    return last != rules.end() ? std::max(last->id, 0) + 1 : 1;
}

template <class Rule>
Rule* Get(store::XmlList<Rule>& list) {
    const auto rules = list.Read();
    return rules ? store::ToLinkedList(*rules) : nullptr;
}

template <class Rule>
int Add(store::XmlList<Rule>& list, const Rule* rule, int limit) {
    if (rule == nullptr) return -1;
    return list.Change([&](std::vector<Rule>& rules) {
        if (std::ranges::any_of(rules, [&](const Rule& each) { return IsSameRule(each, *rule); })) {
            return int{CFG_RULE_EXISTS};
        }
        if (std::ssize(rules) >= limit) return int{CFG_RULES_FULL};
        Rule& added = rules.emplace_back(*rule);
        added.id = NextId(rules);
        added.next = nullptr;
        return 0;
    });
}

template <class Rule>
int Set(store::XmlList<Rule>& list, int id, const Rule* rule) {
    if (rule == nullptr) return -1;
    return list.Change([&](std::vector<Rule>& rules) {
        const auto edited = std::ranges::find(rules, id, &Rule::id);
        if (edited == rules.end()) return -1;
        if (std::ranges::any_of(rules, [&](const Rule& each) { return each.id != id && IsSameRule(each, *rule); })) {
            return int{CFG_RULE_EXISTS};
        }
        *edited = *rule;
        edited->id = id;
        edited->next = nullptr;
        return 0;
    });
}

template <class Rule>
int Remove(store::XmlList<Rule>& list, int id) {
    return list.Change([&](std::vector<Rule>& rules) {
        return std::erase_if(rules, [&](const Rule& each) { return each.id == id; }) > 0 ? 0 : -1;
    });
}

}  // namespace

DIALREPLACE_DATA_T* cfg_get_dialreplace_list() { return Get(g_replaceRules); }
void cfg_destroy_dialreplace_list(DIALREPLACE_DATA_T* list) { store::FreeLinkedList(list); }
int cfg_add_dialreplace_data(const DIALREPLACE_DATA_T* rule) { return Add(g_replaceRules, rule, kMaxDialReplaceRules); }
int cfg_set_dialreplace_data(int id, const DIALREPLACE_DATA_T* rule) { return Set(g_replaceRules, id, rule); }
int cfg_remove_dialreplace_data(int id) { return Remove(g_replaceRules, id); }
int cfg_clear_dialreplace_data() { return g_replaceRules.Replace({}); }

int cfg_check_dialreplace_file(const char* path) {
    const auto rules = path != nullptr ? g_replaceRules.Load(path) : std::nullopt;
    return rules && std::ssize(*rules) <= kMaxDialReplaceRules ? 0 : -1;
}

int cfg_sort_dialreplace_list() {
    return g_replaceRules.Change([](std::vector<DIALREPLACE_DATA_T>& rules) {
        std::set<int> seen;
        int next = NextId(rules);
        for (DIALREPLACE_DATA_T& rule : rules) {
            if (rule.id <= 0 || !seen.insert(rule.id).second) rule.id = next++;
        }
        std::ranges::stable_sort(rules, {}, &DIALREPLACE_DATA_T::id);
        return 0;
    });
}

DIALNOW_DATA_T* cfg_get_dialnow_list(const char* file) {
    auto list = DialNowRules(file);
    return Get(list);
}
void cfg_destroy_dialnow_list(DIALNOW_DATA_T* list) { store::FreeLinkedList(list); }
int cfg_add_dialnow_data(const char* file, const DIALNOW_DATA_T* rule) {
    auto list = DialNowRules(file);
    return Add(list, rule, kMaxDialNowRules);
}
int cfg_set_dialnow_data(const char* file, int id, const DIALNOW_DATA_T* rule) {
    auto list = DialNowRules(file);
    return Set(list, id, rule);
}
int cfg_remove_dialnow_data(const char* file, int id) {
    auto list = DialNowRules(file);
    return Remove(list, id);
}

int cfg_rename_dialnow_file(const char* oldName, const char* newName) {
    if (oldName == nullptr || newName == nullptr || !util::IsPlainFileName(oldName) ||
        !util::IsPlainFileName(newName)) {
        return -1;
    }
    const util::FileLock lock = store::LockListFiles();
    const std::string from = kDialRuleFolder + std::string(oldName);
    const std::string to = kDialRuleFolder + std::string(newName);
    if (!lock || !util::Exists(from) || util::Exists(to) || std::rename(from.c_str(), to.c_str()) != 0) return -1;
    // Durably as far as it can, before the caller saves the setting that names the file: the file has its new name.
    if (const util::Descriptor folder(open(kDialRuleFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder) {
        fsync(folder.Get());
    }
    return 0;
}

BLOCKOUT_DATA_T* cfg_get_blockout_list() { return Get(g_blockOutRules); }
void cfg_destroy_blockout_list(BLOCKOUT_DATA_T* list) { store::FreeLinkedList(list); }
int cfg_add_blockout_data(const BLOCKOUT_DATA_T* rule) { return Add(g_blockOutRules, rule, kMaxBlockOutRules); }
int cfg_set_blockout_data(int id, const BLOCKOUT_DATA_T* rule) { return Set(g_blockOutRules, id, rule); }
int cfg_remove_blockout_data(int id) { return Remove(g_blockOutRules, id); }

int areacode_set_string(int section, int key, const char* value) {
    return value != nullptr ? cfg_set_string(section, key, value) : -1;
}
