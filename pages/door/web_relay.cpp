// The web relay, a relay unit that the door station drives over the network, and its table of ten actions.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"

namespace {

// Row r of the action table keeps its three cells at the column's key + 3r: keys 60 to 89.
constexpr int kRows = 10;
constexpr int kRowStride = 3;

constexpr PageItem kItems[] = {
    {"WebRelayType", {Section::Door, 56}},
    {"WebRelayIP", {Section::Door, 57}, Kind::Host},
    {"WebRelayUser", {Section::Door, 58}},
    {"WebRelayPwd", {Section::Door, 59}, Item::Secret | Item::Base64},
    // The columns' row 0. They are shown as columns, and a post names their rows.
    {"WebRelayAction", {Section::Door, 60}, Item::WriteOnly},
    {"WebRelayKey", {Section::Door, 61}, Item::WriteOnly},
    {"WebRelayExtension", {Section::Door, 62}, Item::WriteOnly},
};

constexpr const char* kColumns[] = {"WebRelayAction", "WebRelayKey", "WebRelayExtension"};

class CWebRelayModel : public CModelBase {
public:
    CWebRelayModel() : CModelBase(17, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        GetWebRelayActionMaxNum(values);
        for (const char* column : kColumns) GetWebRelayActionPrms(column, values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        for (const auto& [name, value] : PostedPairs(body)) {
            if (Store(name, value, changed)) continue;
            for (const char* column : kColumns) {
                if (SetWebRelayActionPrms(column, name, value, changed) == 0) break;
            }
        }
        return changed.SaveAndBroadcast();
    }

private:
    static void GetWebRelayActionMaxNum(PageValueMap& values) {
        rl_log_debug("WebRelayActionMaxNum=%d", kRows);
        values.Put("WebRelayActionMaxNum", kRows);
    }

    // Each cell followed by "&" and "$". A cell is escaped so far that its own "&" cannot end it.
    void GetWebRelayActionPrms(const char* column, PageValueMap& values) {
        const Address first = *TransToCfgFun(Road::Read, column);
        std::string cells;
        for (int row = 0; row < kRows; ++row) cells.append(Cell(ReadSetting(first + kRowStride * row)).Text()) += "&$";
        values.Put(column, cells);
    }

    // "cWebRelayKey3": the column's cell of row 3. 0 when it was stored, else -1.
    int SetWebRelayActionPrms(const char* column, const std::string& postedName, const std::string& value,
                              ChangedSections& changed) {
        const auto row = PostedRow(postedName, "c" + std::string(column), kRows);
        if (!row) return result::kFailed;
        changed.Set(*TransToCfgFun(Road::Read, column) + kRowStride * *row, value);
        return result::kOk;
    }
};

using CWebRelayView = PlainView<17, "webRelay">;

}  // namespace

EXPORT_SERVLET(createWebRelayModel, CWebRelayModel)
EXPORT_SERVLET(createWebRelayView, CWebRelayView)
