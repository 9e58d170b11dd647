// The private PIN keys: door codes that belong to no user, and the public and admin codes.
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"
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

enum ImportResult { kImported = 1, kImportFailed = -2 };

class CPasswordModel : public CModelBase {
public:
    CPasswordModel() : CModelBase(27, kItems), m_pager(Pager(kKeysPerPage)) {}

    int GetCfgData(PageValueMap& values) override {
        SetResultCodeOfPage("ImportPKey", m_importResult, values);
        GetHiddenPwdData(values);
        return CModelBase::GetCfgData(values);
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
        changed.Note(cfg_end_list_changes());
        // Once the phone can read them.
        if (keysChanged) TellPhone(Message::PrivateKeysChanged);
        return changed.SaveAndBroadcast();
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divExportPKey") {
            values.Put("ExportPKey_Div", ExportList(cfg_export_private_doorkey_xml, "PrivateKey.xml", "PWDkey.tgz"));
        }
        return result::kOk;
    }

    // The file is imported from where it was staged, so that one the store refuses leaves the keys as they were.
    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        m_importResult = Import(file, kind);
        return m_importResult;
    }

    size_t LargestUpload(const std::string& /*kind*/) const override { return LargestListFile(CFG_MAX_DOOR_KEYS); }

private:
    static int Import(const UploadedFile& file, const std::string& kind) {
        const auto upload = StagedImport(kind, file, "PrivateKey", "PrivateKey.xml");
        if (!upload) return kImportFailed;
        if (cfg_import_private_doorkey_xml(upload->Path().c_str()) < 0) {
            rl_log_err("%s, PKey file is invalid", "SaveUploadFile");
            return RefusalOf(file, kImportFailed);
        }
        TellPhone(Message::PrivateKeysChanged);
        return kImported;
    }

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
    PageResult m_importResult;
};

using CPasswordView = PlainView<27, "pwdSetting">;

}  // namespace

EXPORT_SERVLET(createPasswordModel, CPasswordModel)
EXPORT_SERVLET(createPasswordView, CPasswordView)
