// The private PIN keys: door codes that belong to no user, and the public and admin codes.
#include "pages/access/access_files.h"
#include "platform/include/cfg_access.h"

namespace {

constexpr PageItem kItems[] = {
    {"PrivateEnable", {Section::Door, 27}},
    {"PublicKeyEnable", {Section::Door, 22}},
    {"PublicKeyValue", {Section::Door, 26}},
    {"AdminCodeValue", {Section::Door, 24}},
};

constexpr int kKeysPerPage = 10;

constexpr ListFile kPinKeys{
    .kind = "PrivateKey",
    .fileName = "PrivateKey.xml",
    .import = cfg_import_private_doorkey_xml,
    .listFull = CFG_KEY_LIST_FULL,
    .mostRecords = CFG_MAX_DOOR_KEYS,
    .exportTo = cfg_export_private_doorkey_xml,
    .packName = "PWDkey.tgz",
    .exportDiv = "divExportPKey",
    .exportKey = "ExportPKey_Div",
    .resultKey = "ImportPKey",
    .results = {.imported = 1, .failed = -2, .full = -2, .noKey = -2},
    .told = Message::PrivateKeysChanged,
};

class CPasswordModel : public CListFileModel {
public:
    CPasswordModel() : CListFileModel(27, kPinKeys, kItems), m_pager(Pager(kKeysPerPage)) {}

    int GetCfgData(PageValueMap& values) override {
        GetHiddenPwdData(values);
        return CListFileModel::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        bool keysChanged = false;
        // However many keys a post deletes, the list is written once.
        cfg_begin_list_changes();
        for (const auto& [name, value] : PostedPairs(body)) {
            if (name == "cCurPage") {
                m_pager->TurnTo(util::ToInt(value));
            } else if (name == "cDoorKeyDelete") {
                for (const int id : PostedIds(value)) changed.Note(cfg_del_private_doorkey(id));
                keysChanged = true;
            } else if (name == "cDeleteAll") {
                m_pager->TurnTo(0);
                changed.Note(cfg_clear_private_doorkey());
                keysChanged = true;
            } else {
                Store(name, value, changed);
            }
        }
        return SaveListChanges(changed, keysChanged, Message::PrivateKeysChanged);
    }

private:
    void GetHiddenPwdData(PageValueMap& values) {
        const StoreList keys(cfg_get_private_doorkey_list(), cfg_destory_doorkey_list);
        const std::vector<const DOOR_KEY_T*> table = keys.Table(CFG_MAX_DOOR_KEYS);
        const int count = static_cast<int>(table.size());
        values.Put("NumOfPwd", count);
        m_pager->RewindIfPastEnd(count);

        Columns columns("PKCodeList", "PKNameList", "PKKeyList", "PKDoorList", "PKStartHour", "PKStartMin", "PKEndHour",
                        "PKEndMin", "PKWeekDay", "PKWebRelayList", "PKFloorList");
        for (const DOOR_KEY_T* key : m_pager->Rows(table)) {
            const KeyCells cells(*key);
            columns.AddRow(key->code, ShownName(key->name), key->id, key->door, cells.startHour, cells.startMinute,
                           cells.endHour, cells.endMinute, cells.days, key->webRelay, key->floor);
        }
        columns.PutInto(values);
        values.Put("NumPwdPage", columns.RowCount());
        values.Put("CurPage", m_pager->Page());
    }

    PerSession<Pager> m_pager;  // of each browser
};

using CPasswordView = PlainView<27, "pwdSetting">;

}  // namespace

EXPORT_SERVLET(createPasswordModel, CPasswordModel)
EXPORT_SERVLET(createPasswordView, CPasswordView)
