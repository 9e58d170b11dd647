// The audio codecs of a SIP account: twelve slots in its section, each enabled or not, and ranked by priority.
#pragma once

#include <array>
#include <string>

#include "framework/pages/page.h"

namespace sip {

struct stCODEC_INFO {
    std::string enable;  // "1" enabled, "0" or "" disabled
    std::string name;
    std::string payload;
    std::string priority;  // the larger, the earlier
};

// The slots that the page shows, by their first key.
constexpr std::array kShownCodecSlots = {512, 528, 576, 592};

// A slot's four texts, of which the enable key is the first: enable, name, priority, payload.
stCODEC_INFO GetCodecInfo(Section account, int enableKey);

// Enabled codecs first, by priority, with an exchange sort that stored orders rely on: it is not stable.
void SortCodecs(std::array<stCODEC_INFO, kShownCodecSlots.size()>& codecs);

// "EnableCodecs", "DisableCodecs" and their counts, from the shown slots.
void PutCodecs(Section account, PageValueMap& values);

// The posted lists, in their order: each codec gets the next lower priority of its kind, starting from 4.
class CodecOrder {
public:
    void Enable(Section account, const std::string& name, ChangedSections& changed);
    void Disable(Section account, const std::string& name, ChangedSections& changed);

private:
    static constexpr int kFirstPriority = 4;

    int m_enabled = kFirstPriority;
    int m_disabled = kFirstPriority;
};

// Sets the first slot of that name, if any. The section is saved either way.
void SwitchCodecEnable(Section account, const std::string& name, bool enable, int priority, ChangedSections& changed);

}  // namespace sip
