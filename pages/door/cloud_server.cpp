// Whether the door station connects to a cloud server, and where that is. The process that connects reads the saved
// settings itself, so a save broadcasts nothing.
#include "framework/pages/page.h"

namespace {

constexpr PageItem kItems[] = {
    {"ServerConnect", {Section::Door, 306}},
    {"CloudServerIP", {Section::Door, 307}, Kind::Host},
    {"CloudServerPort", {Section::Door, 308}, Kind::Port},
};

class CCloudServerModel : public CModelBase {
public:
    CCloudServerModel() : CModelBase(4, kItems) {}

    // Section 51 is saved after every post, also one that stores nothing.
    int SetCfgData(std::string& body) override {
        rl_log_debug("enter set cfg data");
        ChangedSections changed;
        changed.Touch(Section::Door);
        for (const auto& [name, value] : PostedPairs(body)) {
            rl_log_debug("enter set name=%s", name.c_str());
            Store(name, value, changed);
        }
        return changed.Save();
    }
};

using CCloudServerView = PlainView<4, "cloudServer">;

}  // namespace

EXPORT_SERVLET(createCloudServerModel, CCloudServerModel)
EXPORT_SERVLET(createCloudServerView, CCloudServerView)
