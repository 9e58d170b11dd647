// What the door station's buttons dial, and how its calls behave: soft keys, speed dial, robin calls, call timers.
#include <cctype>

#include "framework/pages/lists.h"
#include "framework/pages/page.h"

namespace {

constexpr PageItem kItems[] = {
    {"SoftKeyType", {Section::Keys, 256}},
    {"SoftKeyValue", {Section::Keys, 257}},
    {"ManagerDial", {Section::Keys, 321}},  // the soft-key value of row 4
    {"SoftKeySelection", {Section::Keys, 258}},
    {"SoftKey2Selection", {Section::Keys, 274}},
    {"SoftKey3Selection", {Section::Keys, 290}},
    {"PublicKeyValue", {Section::Door, 26}},
    {"PublicKeyEnable", {Section::Door, 22}},
    {"AdminCodeValue", {Section::Door, 24}},
    {"RobinCallEnable", {Section::Features, 496}},
    {"RobinCallNum", {Section::Features, 497}},
    {"RobinCallTimeout", {Section::Features, 245}},
    {"RobinCallAccount", {Section::Features, 246}},
    {"SpeedDialKeyValue0", {Section::Features, 160}},
    {"SpeedDialKeyValue1", {Section::Features, 161}},
    {"SpeedDialKeyValue2", {Section::Features, 162}},
    {"SpeedDialKeyValue3", {Section::Features, 163}},
    {"SpeedDialKeyValue4", {Section::Features, 164}},
    {"SpeedDialKeyValue5", {Section::Features, 165}},
    {"SpeedDialKeyValue6", {Section::Features, 166}},
    {"SpeedDialKeyValue7", {Section::Features, 167}},
    {"SpeedDialKeyValue8", {Section::Features, 168}},
    {"SpeedDialKeyValue9", {Section::Features, 169}},
    {"SpeedDialOpenRelay", {Section::Door, 181}},
    {"MaxCallTime", {Section::Features, 880}},
    {"DialInTime", {Section::Device, 337}},
    {"DialOutTime", {Section::Device, 336}},
    {"HupOnCall", {Section::Features, 881}},
    {"UnconnectedHangupTime", {Section::Features, 885}},
    {"DialOutOption", {Section::Device, 338}},
    {"ActionFtp", {Section::Door, 295}},
    {"ActionSmtp", {Section::Door, 296}},
    {"ActionHttp", {Section::Door, 297}},
    {"MakeCall", {Section::Features, 775}},
    {"NoAnswerAction", {Section::Device, 1044}},
    {"NewSpeedDialKeyType", {Section::Keys, 916}},
    {"NewSpeedDialKeyValue", {Section::Keys, 917}},
    {"NewSpeedDialKeySelection", {Section::Keys, 918}},
    {"DisplayType", {Section::Door, 10}},
    {"OpenRelay_Hangup", {Section::Device, 339}},
    {"OpenRelay"},
    {"ChimeBell", {Section::Door, 244}},
    {"DtmfUnlock", {Section::Door, 180}},
    {"IPBroadcastKey", {Section::Door, 18}},
    // Row 1 of the soft-key values under a name of its own: it can be posted, but is shown only in the table.
    {"SoftKeyValue1", {Section::Keys, 273}, Item::WriteOnly},
};

// A key table's row r lies 16 keys after row r - 1.
constexpr int kRowStride = 16;

struct KeyTable {
    const char* field;
    int rows;
};

constexpr KeyTable kSoftKeyTypes{"SoftKeyType", 5};
constexpr KeyTable kSoftKeyValues{"SoftKeyValue", 5};
constexpr KeyTable kNewSpeedDialTypes{"NewSpeedDialKeyType", 4};
constexpr KeyTable kNewSpeedDialValues{"NewSpeedDialKeyValue", 4};

// A stored key value makes these keys speed-dial keys.
constexpr const char* kSpeedDialType = "10";
constexpr Address kSoftKeyTypes0{Section::Keys, 256};
constexpr Address kNewSpeedDialType0{Section::Keys, 916};

constexpr int kUserNameKey = 4;
constexpr int kRegistered = 2;
constexpr Address kCloudStatus{Section::Door, 323};
constexpr int kCloudInCharge = 2;
constexpr Address kRobinCallAccount{Section::Features, 246};
constexpr const char* kEveryAccount = "1;1;1;1;1;1;1;1;1;1;";
constexpr Address kFirstSpeedDial{Section::Features, 160};
constexpr int kSpeedDials = 10;
constexpr size_t kSpeedDialSize = 63;

class CPushButtonModel : public CModelBase {
public:
    CPushButtonModel() : CModelBase(9, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        for (const KeyTable& table : {kSoftKeyTypes, kSoftKeyValues, kNewSpeedDialTypes, kNewSpeedDialValues}) {
            GetTableKeyParam(table, values);
        }

        std::vector<Cell> accounts{0, "Auto"};
        for (int account = 0; account < kSipAccounts; ++account) {
            if (ReadNumber(setting::kRegistrationState + account, -1) != kRegistered) continue;
            accounts.emplace_back(account + 1);
            accounts.emplace_back(ReadSetting({AccountSection(account), kUserNameKey}));
        }
        values.Put("RegisteredAccountList", JoinCells(accounts) + "&");
        values.Put("PhoneTalkStatus", ReadNumber(setting::kDeviceStatus));

        // While the cloud is in charge, robin calls go to every account.
        const int cloudStatus = ReadNumber(kCloudStatus);
        if (cloudStatus == kCloudInCharge && WriteSetting(kRobinCallAccount, kEveryAccount) == 0) {
            SaveSection(kRobinCallAccount.section);
        }
        values.Put("CloudStatus", cloudStatus);

        GetHiddenSpeedDialLIST(values);
        return CModelBase::GetCfgData(values);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divWebCallStatus") values.Put("WebCallStatus_Div", ReadNumber(setting::kDeviceStatus));
        return result::kOk;
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed{Section::Features, Section::Keys, Section::Device};
        for (const auto& [name, value] : PostedPairs(body)) {
            if (const auto row = RowOf(kSoftKeyValues, name)) {
                SetTableKeyParam(kSoftKeyValues, *row, value, changed);
                for (int typeRow = 0; typeRow < 3; ++typeRow) {
                    changed.Set(kSoftKeyTypes0 + kRowStride * typeRow, kSpeedDialType);
                }
            } else if (const auto newRow = RowOf(kNewSpeedDialValues, name)) {
                SetTableKeyParam(kNewSpeedDialValues, *newRow, value, changed);
                changed.Set(kNewSpeedDialType0, kSpeedDialType);
            } else if (!IsTableCell(name)) {
                Store(name, value, changed);
            }
            if (name == "cDisplayType") {
                changed.AfterSave([] {
                    rl_log_err("%s: Send IPC Message for Change LCD Display Type", "SetCfgData");
                    TellPhone(Message::DisplayTypeChanged);
                });
            }
        }
        const int result = changed.SaveAndBroadcast();
        for (const Section section : changed.Sections()) rl_log_info("%s", SavedText(section));
        return result;
    }

private:
    // "10&10&10&0&0&": the field's rows, each followed by "&".
    void GetTableKeyParam(const KeyTable& table, PageValueMap& values) {
        const Address first = *TransToCfgFun(Road::Read, table.field);
        std::string joined;
        for (int row = 0; row < table.rows; ++row)
            joined.append(Cell(ReadSetting(first + kRowStride * row)).Text()) += '&';
        rl_log_debug("%s strValue=%s", "GetTableKeyParam", joined.c_str());
        values.Put(table.field, joined);
    }

    static std::optional<int> RowOf(const KeyTable& table, std::string_view name) {
        return PostedRow(name, "c" + std::string(table.field), table.rows);
    }

    // A cell of a value table, also one outside its rows, which is stored nowhere.
    static bool IsTableCell(std::string_view name) {
        for (const KeyTable& table : {kSoftKeyValues, kNewSpeedDialValues}) {
            const std::string prefix = "c" + std::string(table.field);
            if (!name.starts_with(prefix)) continue;
            const std::string_view rest = name.substr(prefix.size());
            // "cSoftKeyValue1" is also an item of its own, and "cSoftKeyValueX" is row 0 as for any text.
            if (!rest.empty() && (rest.front() == '-' || std::isdigit(static_cast<unsigned char>(rest.front())))) {
                return true;
            }
        }
        return false;
    }

    void SetTableKeyParam(const KeyTable& table, int row, const std::string& value, ChangedSections& changed) {
        changed.Set(*TransToCfgFun(Road::Read, table.field) + kRowStride * row, value);
    }

    static void GetHiddenSpeedDialLIST(PageValueMap& values) {
        std::string list;
        for (int dial = 0; dial < kSpeedDials; ++dial) {
            list.append(Cell(ReadSetting(kFirstSpeedDial + dial).substr(0, kSpeedDialSize)).Text()) += '&';
        }
        values.Put("SpeedDialKeyValueList", list);
    }

    static const char* SavedText(Section section) {
        switch (section) {
            case Section::Features: return "Feature Settings in PushButton Page broadcast success!";
            case Section::Keys: return "Programmable Settings in PushButton Page broadcast success!";
            case Section::Device: return "Setting Settings in PushButton Page broadcast success!";
            default: return "setting push button content correct!";
        }
    }
};

using CPushButtonView = PlainView<0, "pushButton">;

}  // namespace

EXPORT_SERVLET(createPushButtonModel, CPushButtonModel)
EXPORT_SERVLET(createPushButtonView, CPushButtonView)
