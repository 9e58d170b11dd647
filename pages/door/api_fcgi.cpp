// The device's HTTP API: whether it is on, how its clients log in, and the addresses that may use it.
#include "framework/pages/page.h"

namespace {

constexpr PageItem kItems[] = {
    {"UserName", {Section::Door, 327}},
    {"Enable", {Section::Door, 329}},
    {"AuthMode", {Section::Door, 326}},
    {"IP_01", {Section::Door, 330}},
    {"IP_02", {Section::Door, 331}},
    {"IP_03", {Section::Door, 332}},
    {"IP_04", {Section::Door, 333}},
    {"IP_05", {Section::Door, 334}},
    {"Password", {Section::Door, 328}, Item::Secret | Item::Base64},
};

class CApiFcgiModel : public CModelBase {
public:
    CApiFcgiModel() : CModelBase(25, kItems) {}

    // Two passes over the same post, which store the same values; each saves and broadcasts what it stored.
    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        for (const auto& [name, value] : PostedPairs(body)) Store(name, value, changed);
        const int first = changed.SaveAndBroadcast();
        const int second = SetCfgDataComplete("Api Fcgi", body);
        return first != result::kOk ? first : second;
    }
};

using CWhiteListView = PlainView<25, "apiFcgi">;

}  // namespace

EXPORT_SERVLET(createApiFcgiModel, CApiFcgiModel)
EXPORT_SERVLET(createApiFcgiView, CWhiteListView)
