#include "pages/sip/codecs.h"

#include <utility>

#include "framework/pages/lists.h"

namespace sip {
namespace {

constexpr int kFirstSlotKey = 512;
constexpr int kSlots = 12;
constexpr int kSlotKeys = 16;

enum SlotField { kEnable, kName, kPriority, kPayload };

bool IsDisabled(const stCODEC_INFO& codec) { return codec.enable == "0" || codec.enable.empty(); }

}  // namespace

stCODEC_INFO GetCodecInfo(Section account, int enableKey) {
    const Address slot{account, enableKey};
    stCODEC_INFO codec{ReadSetting(slot + kEnable), ReadSetting(slot + kName), ReadSetting(slot + kPayload),
                       ReadSetting(slot + kPriority)};
    if (codec.enable.empty()) codec.enable = "0";
    rl_log_debug("enable,%s; name,%s; payload,%s; priority,%s", codec.enable.c_str(), codec.name.c_str(),
                 codec.payload.c_str(), codec.priority.c_str());
    return codec;
}

void SortCodecs(std::array<stCODEC_INFO, kShownCodecSlots.size()>& codecs) {
    for (size_t i = 0; i + 1 < codecs.size(); ++i) {
        for (size_t j = i + 1; j < codecs.size(); ++j) {
            const bool laterEnabled = codecs[j].enable == "1";
            if ((laterEnabled && IsDisabled(codecs[i])) ||
                (laterEnabled && codecs[i].enable == "1" &&
                 util::ToInt(codecs[i].priority) < util::ToInt(codecs[j].priority))) {
                std::swap(codecs[i], codecs[j]);
            }
        }
    }
}

void PutCodecs(Section account, PageValueMap& values) {
    std::array<stCODEC_INFO, kShownCodecSlots.size()> codecs;
    for (size_t i = 0; i < codecs.size(); ++i) codecs[i] = GetCodecInfo(account, kShownCodecSlots[i]);
    SortCodecs(codecs);

    Columns disabled("DisableCodecs");
    Columns enabled("EnableCodecs");
    for (const stCODEC_INFO& codec : codecs) {
        if (codec.name.empty()) continue;
        (IsDisabled(codec) ? disabled : enabled).AddRow(codec.name);
    }
    disabled.PutInto(values);
    enabled.PutInto(values);
    values.Put("DisableCodecsNum", disabled.RowCount());
    values.Put("EnableCodecsNum", enabled.RowCount());
}

void SwitchCodecEnable(Section account, const std::string& name, bool enable, int priority, ChangedSections& changed) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const Address first{account, kFirstSlotKey + kSlotKeys * slot};
        if (ReadSetting(first + kName) != name) continue;
        rl_log_debug("found codec %s", name.c_str());
        changed.Set(first + kEnable, enable ? "1" : "0");
        changed.Set(first + kPriority, std::to_string(priority));
        return;
    }
    changed.Touch(account);
}

void CodecOrder::Enable(Section account, const std::string& name, ChangedSections& changed) {
    SwitchCodecEnable(account, name, true, m_enabled--, changed);
}

void CodecOrder::Disable(Section account, const std::string& name, ChangedSections& changed) {
    SwitchCodecEnable(account, name, false, m_disabled--, changed);
}

}  // namespace sip
