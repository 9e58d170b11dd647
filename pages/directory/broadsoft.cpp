// The settings with which the door station reaches a BroadSoft server's directories and call logs: a few entries of a
// display name, a server, a port, a user and a password. A post saves the one entry that it names.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"

namespace {

constexpr int kKeysPerEntry = 16;

struct Field {
    const char* name;
    int offset;
};
constexpr Field kShown[] = {{"DisplayName", 0}, {"Server", 1}, {"Port", 2}, {"User", 3}};
constexpr Field kPassword = {"Password", 4};  // stored, never shown

struct BroadSoftPage {
    Section section;
    int entries;
    const char* entriesKey;
    const char* indexItem;  // the posted entry
    const char* indexKey;   // where the page shows it, if it does
    bool escapeServer;
};

template <const BroadSoftPage& Page>
class CBroadSoftModel : public CModelBase {
public:
    CBroadSoftModel() : CModelBase(5) {}

    int GetCfgData(PageValueMap& values) override {
        for (const Field& field : kShown) {
            std::vector<Cell> cells;
            for (int entry = 0; entry < Page.entries; ++entry) {
                const std::string text = ReadSetting(At(entry, field));
                cells.push_back(Page.escapeServer && field.offset == 1 ? Cell::Escaped(text) : Cell(text));
            }
            values.Put(field.name, JoinCells(cells));
        }
        values.Put(Page.entriesKey, Page.entries);
        if constexpr (Page.indexKey != nullptr) values.Put(Page.indexKey, m_entry);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        const std::vector<Pair> pairs = PostedPairs(body);
        const auto index = std::ranges::find(pairs, std::string_view(Page.indexItem), &Pair::name);
        if (index == pairs.end()) return result::kOk;
        const int entry = util::ToInt(index->value);
        if (entry < 0 || entry >= Page.entries) {
            rl_log_err("%s: no entry %d", __func__, entry);
            return result::kFailed;
        }
        m_entry = entry;

        ChangedSections changed;
        for (const auto& [name, value] : pairs) {
            const auto field = FieldOf(name);
            if (!field) {
                rl_log_info("%s not find a cfg_set function to call, name=%s", "SetCfgData", name.c_str());
                continue;
            }
            changed.Set(At(entry, *field), value);
        }
        changed.Touch(Page.section);
        return changed.SaveAndBroadcast();
    }

private:
    static Address At(int entry, const Field& field) { return {Page.section, kKeysPerEntry * entry + field.offset}; }

    // Of a posted name, without its type letter.
    static std::optional<Field> FieldOf(std::string_view name) {
        if (name.empty()) return std::nullopt;
        name.remove_prefix(1);
        if (name == kPassword.name) return kPassword;
        for (const Field& field : kShown) {
            if (name == field.name) return field;
        }
        return std::nullopt;
    }

    int m_entry = 0;
};

constexpr BroadSoftPage kPhoneBooks{Section::BroadSoftDirectory, 6,   "BSFTPhoneBookItemNum", "cBSFTPhoneBookItem",
                                    "BSFTPhoneBookItem",         true};
constexpr BroadSoftPage kCallLogs{Section::BroadSoftCallLog, 3,       "BSFTCALLLOGItemNum",
                                  "cBSFTCallLogItem",        nullptr, false};

using CBSFTPhoneBookModel = CBroadSoftModel<kPhoneBooks>;
using CBSFTCallLogModel = CBroadSoftModel<kCallLogs>;
using CBSFTPhoneBookView = PlainView<0, "broadsoftPhoneBook">;
using CBSFTCallLogView = PlainView<0, "broadsoftCallLog">;

}  // namespace

EXPORT_SERVLET(createBSFTPhoneBookModel, CBSFTPhoneBookModel)
EXPORT_SERVLET(createBSFTPhoneBookView, CBSFTPhoneBookView)
EXPORT_SERVLET(createBSFTCallLogModel, CBSFTCallLogModel)
EXPORT_SERVLET(createBSFTCallLogView, CBSFTCallLogView)
