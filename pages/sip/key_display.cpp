// What the door station's keys do, and how its display looks: three line keys and five soft keys, edited as tables,
// twelve function keys, and the backlight, keypad lock and font.
#include <algorithm>
#include <array>
#include <deque>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "platform/include/cfg_keys.h"

namespace {

constexpr Section kKeys = Section::Keys;
constexpr Section kDefaultTypes = static_cast<Section>(39);  // read only
constexpr int kRowKeys = 16;
constexpr int kLineKeys = 3;
constexpr int kSoftKeys = 5;
constexpr int kDefaultTypeSize = 12;  // of the store's reads there

// A column of a key table is addressed by its row 0; row r lies 16 × r keys further.
constexpr PageItem kColumns[] = {
    {"LineKeyType", {kKeys, 0}},    {"LineKeyValue", {kKeys, 1}},  {"LineKeyLine", {kKeys, 2}},
    {"LineKeyCode", {kKeys, 3}},    {"LineKeyLabel", {kKeys, 4}},  {"SoftKeyType", {kKeys, 256}},
    {"SoftKeyValue", {kKeys, 257}}, {"SoftKeyLine", {kKeys, 258}}, {"SoftKeyLabel", {kKeys, 259}},
    {"SoftKeyCode", {kKeys, 260}},
};

// In the order in which the page offers a posted pair to the columns, and shows them.
constexpr std::array kLineKeySaveOrder = {"LineKeyType", "LineKeyLine", "LineKeyValue", "LineKeyLabel", "LineKeyCode"};
constexpr std::array kSoftKeySaveOrder = {"SoftKeyType", "SoftKeyLine", "SoftKeyValue", "SoftKeyCode", "SoftKeyLabel"};
constexpr std::array kLineKeyShowOrder = {"LineKeyType", "LineKeyLabel", "LineKeyLine", "LineKeyValue", "LineKeyCode"};
constexpr std::array kSoftKeyShowOrder = {"SoftKeyType", "SoftKeyLabel", "SoftKeyLine", "SoftKeyValue", "SoftKeyCode"};

// Function key n owns the keys from 528 + 16 × n; two keep their items at other offsets than the rest.
struct FunctionKey {
    const char* name;
    int value = 1;
    int line = 2;
    int code = 3;
    bool escaped = false;  // whether its value is shown escaped
};

constexpr FunctionKey kFunctionKeys[] = {
    {"Up"},
    {"Down"},
    {"Left"},
    {"Right"},
    {"OK", 1, 2, 3, true},
    {"Cancel", 1, 2, 3, true},
    {"Fwd", 1, 2, 3, true},
    {"Book", 1, 2, 3, true},
    {"RD", 1, 3, 4, true},
    {"Mute", 1, 2, 3, true},
    {"VoiceMessage", 2, 3, 4},
    {"Transfer"},
};
constexpr int kFirstFunctionKey = 528;
constexpr size_t kLineFirstKeys = 8;  // list Line before Value; the others Value before Line

constexpr int kDefaultTypeKeys[] = {4352, 4368, 4384, 4400, 4608, 4624, 4640, 4656, 4672, 4688, 4704, 4720};

// The page's items: the switches without an address, the function keys and the display.
class Items {
public:
    Items() {
        for (const char* name : {"KeyAsSend", "IsParsePound", "FeatureKeySync", "PowerLightClose", "SendPowndKey"}) {
            m_items.emplace_back(name);
        }
        Add("KeypadLock", {Section::Device, 192});
        Add("BacklightIntens", {Section::Device, 80});
        Add("BacklightTime", {Section::Device, 81});
        m_items.emplace_back("LCDContrast");
        m_items.emplace_back("WatchDog");
        for (size_t n = 0; n < std::size(kFunctionKeys); ++n) {
            const FunctionKey& key = kFunctionKeys[n];
            const Address first{kKeys, kFirstFunctionKey + kRowKeys * static_cast<int>(n)};
            const std::string name = key.name;
            Add(name + "KeyType", first, 0);
            if (n < kLineFirstKeys) Add(name + "KeyLine", first + key.line, 0);
            Add(name + "KeyValue", first + key.value, key.escaped ? Item::Escaped : 0);
            if (n >= kLineFirstKeys) Add(name + "KeyLine", first + key.line, 0);
            Add(name + "KeyCode", first + key.code, 0);
        }
        Add("GreenAccessDTMFCode", {Section::Device, 384});
        Add("FontSize", {Section::Device, 1536});
    }

    std::span<const PageItem> Table() const { return m_items; }

private:
    void Add(std::string name, Address address, unsigned flags = 0) {
        m_items.emplace_back(m_names.emplace_back(std::move(name)).c_str(), address, flags);
    }

    std::deque<std::string> m_names;  // which the items point into
    std::vector<PageItem> m_items;
};

const Items& TheItems() {
    static const Items items;
    return items;
}

template <size_t Count>
void PutColumns(const std::array<const char*, Count>& names, int rows, PageValueMap& values) {
    for (const char* name : names) {
        const Address first = *std::ranges::find(kColumns, std::string_view(name), &PageItem::name)->address;
        Columns column(name);
        for (int row = 0; row < rows; ++row) column.AddRow(ReadSetting(first + kRowKeys * row));
        column.PutInto(values);
    }
}

// Ids, names and the count of each list of key types.
void PutKeyTypes(const char* prefix, KEY_TYPE_DATA_T* list, PageValueMap& values) {
    const std::string name(prefix);
    const std::string ids = name + "TypeIds";
    const std::string names = name + "TypeList";
    Columns types(ids.c_str(), names.c_str());
    for (const KEY_TYPE_DATA_T& type : StoreList(list, cfg_destory_softkey_list)) types.AddRow(type.id, type.name);
    types.PutInto(values);
    values.Put(name + "TypeNum", types.RowCount());
}

class CPhoneKeyDisplayModel : public CModelBase {
public:
    CPhoneKeyDisplayModel() : CModelBase(9, TheItems().Table()) {}

    std::optional<Address> TransToCfgFun(Road road, std::string_view name) override {
        if (const auto address = CModelBase::TransToCfgFun(road, name)) return address;
        if (road == Road::Save) name.remove_prefix(std::min<size_t>(1, name.size()));
        const auto column = std::ranges::find(kColumns, name, &PageItem::name);
        return column != std::end(kColumns) ? column->address : std::nullopt;
    }

    int GetCfgData(PageValueMap& values) override {
        values.Put("SoftKeyNum", kSoftKeys);
        PutKeyTypes("SoftKey", cfg_get_softkey_list(), values);
        PutKeyTypes("LineKey", cfg_get_linekey_list(), values);
        PutKeyTypes("FuncKey", cfg_get_funckey_list(), values);
        values.Put("LineKeyNum", kLineKeys);
        values.Put("LineNum", kSipAccounts);
        PutColumns(kLineKeyShowOrder, kLineKeys, values);
        PutColumns(kSoftKeyShowOrder, kSoftKeys, values);

        Columns defaults("KeyDefaultType");
        for (const int key : kDefaultTypeKeys) {
            char type[kDefaultTypeSize];
            const int result = cfg_get_string(static_cast<int>(kDefaultTypes), key, type, sizeof type, "");
            defaults.AddRow(result == 0 ? type : "");
        }
        defaults.PutInto(values);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed{kKeys, Section::Device};
        for (const auto& [name, value] : PostedPairs(body)) {
            if (SetTableKeyParam(kLineKeySaveOrder, kLineKeys, name, value, changed)) continue;
            if (SetTableKeyParam(kSoftKeySaveOrder, kSoftKeys, name, value, changed)) continue;
            if (!Store(name, value, changed)) rl_log_info("not found a cfg set function name=%s", name.c_str());
        }
        return changed.SaveAndBroadcast();
    }

private:
    // One cell, posted as "c" and its column's name and row: "cLineKeyValue2". True when it was a cell of these
    // columns, even one outside the table, which stores nothing.
    template <size_t Count>
    bool SetTableKeyParam(const std::array<const char*, Count>& columns, int rows, const std::string& name,
                          const std::string& value, ChangedSections& changed) {
        for (const std::string_view column : columns) {
            const std::string prefix = "c" + std::string(column);
            if (!name.starts_with(prefix)) continue;
            const auto row = PostedRow(name, prefix, rows);
            if (!row) return true;
            const Address first = *TransToCfgFun(Road::Read, column);
            // The page's script escapes a key's value once more.
            const bool isValue = column.ends_with("KeyValue");
            changed.Set(first + kRowKeys * *row, isValue ? fcgiCom::ReplaceSelfTrans(value) : value);
            return true;
        }
        return false;
    }
};

using CPhoneKeyDisplayView = PlainView<9, "phoneKeyDisplay">;

}  // namespace

EXPORT_SERVLET(createPhoneKeyDisplayModel, CPhoneKeyDisplayModel)
EXPORT_SERVLET(createPhoneKeyDisplayView, CPhoneKeyDisplayView)
