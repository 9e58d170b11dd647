#include "framework/pages/model_base.h"

#include <algorithm>

#include "framework/http/escaping.h"
#include "framework/pages/network_checks.h"
#include "framework/sessions/session_manager.h"

namespace {

void AppendJoined(std::string& list, const std::string& entry) { list += (list.empty() ? "" : "&") + entry; }

}  // namespace

const PageItem* CModelBase::FindItem(Road road, std::string_view name) const {
    if (road == Road::Save && !name.empty()) name.remove_prefix(1);
    // The loops over the table pass an item's own name, which is found without reading any text.
    auto item = std::ranges::find(m_items, name.data(), &PageItem::name);
    if (item == m_items.end() || item->name != name) item = std::ranges::find(m_items, name, &PageItem::name);
    return item != m_items.end() ? &*item : nullptr;
}

std::optional<Address> CModelBase::TransToCfgFun(Road road, std::string_view name) {
    const PageItem* item = FindItem(road, name);
    return item != nullptr ? item->address : std::nullopt;
}

void CModelBase::TransForShow(std::string_view name, std::string& value) {
    const PageItem* item = FindItem(Road::Read, name);
    if (item != nullptr && item->Is(Item::Escaped)) value = fcgiCom::TransForShow(value);
}

int CModelBase::CheckDataFormat(const std::string& /*name*/, const std::string& /*value*/) { return 0; }

int CModelBase::GetDivCfgData(PageValueMap& /*values*/, const std::string& /*divName*/) { return result::kOk; }

int CModelBase::SaveUploadFile(const UploadedFile& /*file*/, const std::string& /*kind*/) { return result::kFailed; }

size_t CModelBase::LargestUpload(const std::string& /*kind*/) const { return 0; }

int CModelBase::GetCfgData(PageValueMap& values) {
    for (const PageItem& item : m_items) {
        if (item.Is(Item::WriteOnly)) continue;
        rl_log_debug("Cfg Item is: %s", item.name);
        std::string value;
        if (const auto address = TransToCfgFun(Road::Read, item.name)) {
            fcgiCom::GetCfgData(*address, value);
        } else {
            rl_log_info("not find a cfg_get function to call name=%s", item.name);
        }
        TransForShow(item.name, value);
        values.Put(item.name, value);
    }
    return result::kOk;
}

Kind CModelBase::KindOf(const std::string& name) const {
    const PageItem* item = FindItem(Road::Save, name);
    return item != nullptr ? item->kind : Kind::Line;
}

std::string CModelBase::StoredForm(const std::string& name, const std::string& value) const {
    const PageItem* item = FindItem(Road::Save, name);
    const bool inBase64 = item != nullptr && item->Is(Item::Base64) && name.starts_with('c');
    return inBase64 ? fcgiCom::DecodeBase64(value) : value;
}

bool CModelBase::IsAcceptable(const std::string& name, const std::string& value) const {
    if (IsOfKind(KindOf(name), StoredForm(name, value))) return true;
    rl_log_info("%s is not of its kind: the post is refused", name.c_str());
    return false;
}

int CModelBase::SavePost(std::string& body) {
    for (const auto& [name, value] : PostedPairs(body)) {
        if (TransToCfgFun(Road::Save, name) && !IsAcceptable(name, value)) return result::kFailed;
    }
    return SetCfgData(body);
}

bool CModelBase::Store(const std::string& name, const std::string& value, ChangedSections& changed) {
    const auto address = TransToCfgFun(Road::Save, name);
    if (!address) return false;

    // Never with its value: besides passwords, even a URL can hold a secret.
    constexpr Address kAesKeys{Section::Provisioning, 32};
    if (*address != kAesKeys && *address != kAesKeys + 1) {
        rl_log_debug("call set cfg function name=%s, cfgId=%x, keyId=%x", name.c_str(),
                     static_cast<int>(address->section), address->key);
    }
    changed.Set(*address, StoredForm(name, value), KindOf(name));
    return true;
}

void CModelBase::StoreChecked(std::string_view body, ChangedSections& changed) {
    rl_log_debug("enter base model set cfg data");
    for (const auto& [name, value] : PostedPairs(body)) {
        if (!TransToCfgFun(Road::Save, name)) {
            rl_log_info("not find a cfg_set function to call name=%s", name.c_str());
        } else if (CheckDataFormat(name, value) != 0) {
            rl_log_info("data format wrong!");
        } else {
            Store(name, value, changed);
        }
    }
}

int CModelBase::SetCfgData(std::string& body) {
    ChangedSections changed;
    StoreChecked(body, changed);
    if (changed.Refused()) return changed.Save();  // which only puts back what was set
    return changed.Empty() ? result::kFailed : result::kOk;
}

int CModelBase::SetCfgDataComplete(std::string_view label, std::string_view body, int broadcastFlags,
                                   std::function<void()> afterSave) {
    rl_log_debug("enter %s model set", std::string(label).c_str());
    ChangedSections changed;
    if (afterSave) changed.AfterSave(std::move(afterSave));
    for (const auto& [name, value] : PostedPairs(body)) {
        if (!Store(name, value, changed)) rl_log_info("not find a cfg_set function to call, name=%s", name.c_str());
    }
    for (const Section section : changed.Sections()) {
        rl_log_debug("%s save data, cfgId=%x", __func__, static_cast<int>(section));
    }
    const int result = changed.Save();
    const bool saved = result == result::kOk && !changed.Empty();
    if (saved) rl_log_debug("save cfg data success");
    if (label != kNeedReboot) {
        changed.Broadcast(broadcastFlags);
        if (saved) rl_log_debug("broad cast success");
    }
    return result;
}

int CModelBase::CheckCfgDataComplete(std::string_view body, std::string& rejectedNames, std::string& mappedPairs) {
    rejectedNames.clear();
    for (const auto& [name, value] : PostedPairs(body)) {
        if (!TransToCfgFun(Road::Save, name)) continue;
        AppendJoined(mappedPairs, name);
        mappedPairs.append("=").append(value);
        if (CheckDataFormat(name, value) == 0 && IsAcceptable(name, value)) continue;
        rl_log_err("check data format wrong! name:%s", name.c_str());
        AppendJoined(rejectedNames, name);
    }
    return rejectedNames.empty() ? result::kOk : result::kFailed;
}

int CTableModel::SetCfgData(std::string& body) {
    ChangedSections changed;
    for (const auto& [name, value] : PostedPairs(body)) Store(name, value, changed);
    return changed.SaveAndBroadcast();
}

void SetResultCodeOfPage(std::string_view key, PageResult& code, PageValueMap& values) {
    CHttpSession* session = CurrentSession();
    if (session == nullptr) rl_log_err("it's error to get NULL session %s", __func__);
    values.Put(key, session != nullptr ? session->SetPageStsReturn(code.Of(*session)) : 0);
}
