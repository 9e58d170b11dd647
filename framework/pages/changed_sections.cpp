#include "framework/pages/changed_sections.h"

#include <algorithm>
#include <utility>

#include "framework/pages/network_checks.h"
#include "platform/include/rl.h"

namespace {

constexpr Address kMacAesKey{Section::Provisioning, 33};

}  // namespace

int fcgiCom::GetCfgData(Address address, std::string& value) {
    const int section = static_cast<int>(address.section);
    char text[CFG_VALUE_SIZE];
    const int result = cfg_get_string(section, address.key, text, sizeof text, "");
    if (result != 0) {
        rl_log_info("cfg_get_string not success fcgiComm::%s, %x ,%x ,get cfg result is %d: %s", __func__, section,
                    address.key, result, "");
    }
    rl_log_debug("fcgiCommon %s, %x, %x", __func__, section, address.key);
    value = result == 0 ? text : "";
    return result;
}

int fcgiCom::SetCfgData(Address address, const std::string& value) {
    const int section = static_cast<int>(address.section);
    if (value.size() >= CFG_VALUE_SIZE) {
        rl_log_info("fcgiCommon %s, %x, %x: the value is longer than the store holds", __func__, section, address.key);
        return -1;
    }
    const int result = cfg_set_string(section, address.key, value.c_str());
    if (address != setting::kCommonAesKey && address != kMacAesKey) {
        rl_log_debug("fcgiCommon %s, %x, %x", __func__, section, address.key);
    }
    return result;
}

ChangedSections::ChangedSections(std::initializer_list<Section> order) {
    for (const Section section : order) ChangeOf(section);
}

ChangedSections::Change& ChangedSections::ChangeOf(Section section) {
    const auto found = std::ranges::find(m_changes, section, &Change::section);
    return found != m_changes.end() ? *found : m_changes.emplace_back(Change{section, false, false, {}});
}

void ChangedSections::Set(Address address, const std::string& value, Kind kind) {
    if (!IsOfKind(kind, value)) {
        rl_log_info("refused a value for cfgId=%x, keyId=%x", static_cast<int>(address.section), address.key);
        m_refused = true;
        return;
    }
    Touch(address.section);
    ChangeOf(address.section).before.emplace_back(address.key, ReadSetting(address));
    Note(fcgiCom::SetCfgData(address, value));
}

void ChangedSections::Touch(Section section) { ChangeOf(section).changed = true; }

bool ChangedSections::Empty() const { return std::ranges::none_of(m_changes, &Change::changed); }

std::vector<Section> ChangedSections::Sections() const {
    std::vector<Section> sections;
    for (const Change& change : m_changes) {
        if (change.changed) sections.push_back(change.section);
    }
    return sections;
}

void ChangedSections::PutBack(Change& change) {
    change.lost = true;
    std::for_each(change.before.rbegin(), change.before.rend(), [&](const auto& old) {
        WriteSetting({change.section, old.first}, old.second);
    });
}

int ChangedSections::Save() {
    if (m_refused) {
        rl_log_info("a refused post stores nothing");
        std::ranges::for_each(m_changes, PutBack);
        return -1;
    }
    for (Change& change : m_changes) {
        if (!change.changed || SaveSection(change.section) == 0) continue;
        rl_log_err("save cfg data failed, cfgId=%x", static_cast<int>(change.section));
        m_failed = true;
        PutBack(change);
    }
    if (m_failed) return -1;
    for (const auto& action : std::exchange(m_afterSave, {})) action();
    return 0;
}

void ChangedSections::Broadcast(int flags) const {
    if (m_refused) return;
    for (const Change& change : m_changes) {
        if (change.changed && !change.lost) BroadcastSection(change.section, flags);
    }
}

int ChangedSections::SaveAndBroadcast(int flags) {
    const int result = Save();
    Broadcast(flags);
    if (result == 0 && !Empty()) rl_log_debug("save and broadcast success");
    return result;
}
