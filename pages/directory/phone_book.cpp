// The phone book's display, its contacts and groups, and the walk through a posted form.
#include "pages/directory/phone_book.h"

#include <algorithm>

namespace {

constexpr int kFields = 9;  // of a posted contact
constexpr const char* kReservedGroups[] = {shown::kBlackList, shown::kFavorites, shown::kAllContacts};
constexpr Address kAccountUser{Section::Account0, 4};

bool IsReservedGroup(std::string_view name) {
    return std::ranges::find(kReservedGroups, name) != std::end(kReservedGroups);
}

// "3" of "3/rest", and the rest.
std::pair<int, std::string_view> LeadingId(std::string_view value) {
    std::string id;
    fcgiCom::ParseSplitStr(value, "/", id);
    return {util::ToInt(id), value};
}

// A negative index chooses the first entry, one at or past the end the last.
const std::string& Chosen(const std::vector<std::string>& choices, const std::string& index) {
    const int number = util::ToInt(index);
    return choices[static_cast<size_t>(std::clamp(number, 0, static_cast<int>(choices.size()) - 1))];
}

// A group member's name in the page escape scheme, with its ";" as "`L", since ";" ends a group's members.
std::string MemberCell(std::string_view name) {
    std::string cell;
    for (const char c : fcgiCom::TransForShow(name)) {
        if (c == ';') {
            cell += "`L";
        } else {
            cell += c;
        }
    }
    return cell;
}

// Lowers the page to the last one of `rows`, never raising it.
void ClampToLastPage(Pager& pager, int rows) {
    const int last = pager.PageCount(rows) - 1;
    rl_log_info("now page=%d, maxPageNum=%d", pager.Page(), last);
    if (last < pager.Page()) pager.TurnTo(last);
}

}  // namespace

int CPhoneBookModel::GetCfgData(PageValueMap& values) {
    m_ringVec = {"Auto"};
    {
        const StoreList rings(cfg_get_ringtone_list(), cfg_destory_ringtone_list);
        std::string ringerList = "Auto&";
        for (const RINGTONE_DATA_T& ring : rings) {
            m_ringVec.emplace_back(ring.name);
            ringerList += Cell(ring.name).Text() + '&';
        }
        values.Put("RingerList", ringerList);
        values.Put("RingerNum", m_ringVec.size());
    }
    {
        const StoreList photos(cfg_get_contact_photo_list(), cfg_destory_contact_photo_list);
        Columns columns("PhotoList", "PhotoTypeList");
        for (const PHOTO_LIST_T& photo : photos) columns.AddRow(photo.name, photo.type);
        columns.PutInto(values);
        values.Put("PhotoNum", columns.RowCount());
    }
    values.Put("CurUploadPhoto", std::exchange(m_curUploadPhoto, "Default"));

    const int contacts = GetHiddenContactsData(values);
    rl_log_debug("%s get contacts number=%d", __func__, contacts);
    const int groups = GetHiddenGroupsData(values);
    rl_log_debug("%s get groups number=%d", __func__, groups);

    values.Put("AccountNum", kSipAccounts);
    values.Put("CurPage", m_contactPager->Page());
    values.Put("CurGroupsPage", m_groupPager->Page());
    values.Put("CurGroup", *m_curGroupName);
    values.Put("ContactSearchWord", *m_contactSearchWord);

    std::string accounts = "0&Auto&";
    for (int account = 0; account < kSipAccounts; ++account) {
        if (ReadNumber(setting::kRegistrationState + account, -1) != 2) continue;
        const Address user{AccountSection(account), kAccountUser.key};
        accounts += std::to_string(account + 1) + '&' + Cell(ReadSetting(user)).Text() + '&';
    }
    values.Put("RegisteredAccountList", accounts);

    SetResultCodeOfPage("ImportContact", m_importContact, values);
    SetResultCodeOfPage("AddResult", m_addResult, values);
    SetResultCodeOfPage("ImportPhoto", m_importPhoto, values);
    return CModelBase::GetCfgData(values);
}

CPhoneBookModel::ShownList CPhoneBookModel::ChooseShownList() const {
    ShownList list;
    const auto fromStore = [&](CONTACT_SUMMARY_T* head) {
        list.stored.emplace(head, cfg_destory_contact_summary);
        list.rows = list.stored->Table();
    };
    if (!m_contactSearchWord->empty()) {
        if (ShowsExactly(shown::kAllContacts)) {
            rl_log_debug("get search contacts data");
            fromStore(cfg_search_contact_summary(m_contactSearchWord->c_str()));
        } else if (ShowsExactly(shown::kBlackList)) {
            rl_log_debug("get search blacklist data");
            fromStore(cfg_search_black_info(m_contactSearchWord->c_str()));
        }
    } else if (ShowsExactly(shown::kAllContacts)) {
        fromStore(cfg_get_contact_summary(kAllContacts));
    } else if (ShowsExactly(shown::kBlackList)) {
        fromStore(cfg_get_black_summary());
    } else if (ShowsExactly(shown::kFavorites)) {
        list.favorites = BuildFavoritesPageData();
        for (const CONTACT_SUMMARY_T& favorite : list.favorites) list.rows.push_back(&favorite);
    } else {
        fromStore(cfg_get_contact_summary(m_curGroupName->c_str()));
    }
    return list;
}

int CPhoneBookModel::GetHiddenContactsData(PageValueMap& values) {
    LinkPhotoFolder();
    const ShownList list = ChooseShownList();
    const int count = static_cast<int>(list.rows.size());
    if (count == 0) rl_log_info("contact list is all empty!");
    // A search changes what the list holds.
    if (m_contactChanges.NewToThisBrowser() || !m_contactSearchWord->empty()) ClampToLastPage(m_contactPager, count);

    Columns columns("ContactId", "ContactName", "ContactOfficeNum", "ContactMobileNum", "ContactOtherNum",
                    "ContactAccount", "ContactGroup", "ContactPriority", "ContactRing", "ContactPhoto", "ContactFloor");
    for (const CONTACT_SUMMARY_T* contact : m_contactPager->Rows(list.rows)) {
        columns.AddRow(contact->id, Cell::Escaped(contact->name), contact->office, contact->mobile, contact->other,
                       contact->line, Cell::Escaped(contact->group), contact->priority, Cell::Escaped(contact->ring),
                       contact->photo, contact->floor);
    }
    columns.PutInto(values);
    values.Put("ContactNumOfPage", columns.RowCount());
    values.Put("AllContactsNum", count);
    return count;
}

int CPhoneBookModel::GetHiddenGroupsData(PageValueMap& values) {
    const StoreList groups(cfg_get_group_summary(), cfg_destory_group_summary);
    const auto table = groups.Table();
    const int count = static_cast<int>(table.size());
    *m_groupVec = {kDefaultGroup};
    if (m_groupChanges.NewToThisBrowser()) ClampToLastPage(m_groupPager, count);

    Columns columns("GroupIdList", "GroupNameList", "GroupRingList", "GroupDescripList");
    std::string called[3];  // by priority: ";" ends each group's members
    for (const GROUP_SUMMARY_T* group : m_groupPager->Rows(table)) {
        columns.AddRow(group->id, Cell::Escaped(group->name), group->ring, Cell::Escaped(group->description));
        m_groupVec->emplace_back(group->name);
        const StoreList members(cfg_get_contact_summary(group->name), cfg_destory_contact_summary);
        for (const CONTACT_SUMMARY_T& member : members) {
            if (member.priority >= CONTACT_FIRST && member.priority <= CONTACT_LAST) {
                called[member.priority] += MemberCell(member.name) + '&';
            }
        }
        for (std::string& part : called) part += ';';
    }
    columns.PutInto(values);
    values.Put("GroupFirstlyCalled", called[CONTACT_FIRST]);
    values.Put("GroupSecondaryCalled", called[CONTACT_SECOND]);
    values.Put("GroupLastlyCalled", called[CONTACT_LAST]);
    values.Put("GroupNumOfPage", columns.RowCount());
    values.Put("GroupNum", count);
    return count;
}

int CPhoneBookModel::SetCfgData(std::string& body) {
    bool changed = false;
    m_contactsAdded = false;
    // However many records a post changes, each list is written once, as an upload is.
    cfg_begin_list_changes();
    for (const auto& [name, value] : EscapedPairs(body)) {
        // A search shows another list, so that nothing after it is meant for the list that was shown.
        if (name == "cContactSearchWord") {
            m_contactSearchWord = fcgiCom::ReplaceSelfTrans(value);
            break;
        }
        if (name == "cContactSearchCancel") {
            m_contactSearchWord->clear();
            break;
        }
        if (name == "cCurPage") {
            m_contactPager->TurnTo(util::ToInt(value));
        } else if (name == "cCurGroupsPage") {
            m_groupPager->TurnTo(util::ToInt(value));
        } else if (name == "cCurGroup") {
            m_curGroupName = fcgiCom::ReplaceSelfTrans(value).substr(0, 511);
        } else if (name == "cProfileDelete") {
            DeletePhoto(value);
        } else if (name == "cMoveToFavorites") {
            MoveToFavorites(value);
        } else {
            using Handler = void (CPhoneBookModel::*)(const std::string&);
            static constexpr std::pair<const char*, Handler> kChanges[] = {
                {"cContactDelete", &CPhoneBookModel::DeleteContacts},
                {"cGroupDelete", &CPhoneBookModel::DeleteGroups},
                {"cBlackListDelete", &CPhoneBookModel::DeleteBlacklisted},
                {"cContactAdd", &CPhoneBookModel::AddContact},
                {"cContactEdit", &CPhoneBookModel::EditContact},
                {"cGroupAdd", &CPhoneBookModel::AddGroup},
                {"cGroupEdit", &CPhoneBookModel::EditGroup},
                {"cMoveToBlackList", &CPhoneBookModel::MoveToBlackList},
                {"cMoveFromBlackList", &CPhoneBookModel::MoveFromBlackList},
            };
            const auto handler = std::ranges::find(kChanges, name, &std::pair<const char*, Handler>::first);
            if (handler == std::end(kChanges)) {
                rl_log_debug("enter set name=%s", name.c_str());
                continue;
            }
            (this->*handler->second)(value);
            changed = true;
        }
    }
    if (cfg_end_list_changes() != 0 && changed) {
        m_addResult = added::kFailed;
        m_contactsAdded = false;
    }
    // Once the phone can read them.
    if (m_contactsAdded) TellPhone(Message::ContactAdded);
    if (changed) {
        BroadcastSection(Section::Contacts);
        rl_log_debug("save and broadcast success id=%x", static_cast<int>(Section::Contacts));
    }
    return 0;
}

void CPhoneBookModel::NoteStoreResult(int result) {
    switch (result) {
        case 0: break;
        case CFG_CONTACT_EXISTS: m_addResult = added::kNameTaken; break;
        case CFG_CONTACTS_FULL: m_addResult = added::kContactsFull; break;
        case CFG_BLACKLIST_FULL: m_addResult = added::kBlacklistFull; break;
        case CFG_GROUPS_FULL: m_addResult = added::kGroupsFull; break;
        default: m_addResult = added::kFailed;
    }
}

CONTACT_DATA_T CPhoneBookModel::SetContDataByString(std::string_view text, bool keepGroupUnlessChosen) const {
    const std::vector<std::string> fields = PostedFields(text, kFields);
    const auto decoded = [&](size_t field) { return fcgiCom::ReplaceSelfTrans(fields[field]); };
    CONTACT_DATA_T record{};
    util::CopyText(record.name, decoded(0));
    util::CopyText(record.office, decoded(1));
    util::CopyText(record.mobile, decoded(2));
    util::CopyText(record.other, decoded(3));
    record.priority = util::ToInt(fields[4]);
    record.line = util::ToInt(fields[5]);
    util::CopyText(record.ring, GetRingNameByPageId(fields[6]));
    if (!(keepGroupUnlessChosen && fields[7].empty())) {
        util::CopyText(record.group, m_groupVec->empty() ? kDefaultGroup : Chosen(m_groupVec, fields[7]));
    }
    util::CopyText(record.floor, decoded(8));
    return record;
}

GROUP_DATA_T CPhoneBookModel::SetGpDataByString(std::string_view text) const {
    const std::vector<std::string> fields = PostedFields(text, 3);
    GROUP_DATA_T record{};
    util::CopyText(record.name, fcgiCom::ReplaceSelfTrans(fields[0]));
    util::CopyText(record.ring, GetRingNameByPageId(fields[1]));
    util::CopyText(record.description, fcgiCom::ReplaceSelfTrans(fields[2]));
    return record;
}

std::string CPhoneBookModel::GetRingNameByPageId(const std::string& index) const {
    if (m_ringVec.empty()) {
        rl_log_debug("tInt=%d m_ringVec.lenth=%d", util::ToInt(index), 0);
        return "";
    }
    return Chosen(m_ringVec, index);
}

void CPhoneBookModel::DeleteContacts(const std::string& value) {
    // There the ids are those of the blacklist, which must never be taken for a contact's.
    if (ShowsExactly(shown::kBlackList)) {
        DeleteBlacklisted(value == "AllContacts" ? "AllBlackList" : value);
        m_contactSearchWord->clear();
        return;
    }
    if (value == "AllContacts") {
        rl_log_debug("%s delete contact group=%s", __func__, m_curGroupName->c_str());
        if (ShowsExactly(shown::kAllContacts)) {
            cfg_del_all_contacts();
        } else if (ShowsExactly(shown::kFavorites)) {
            for (int slot = 0; slot < 12; ++slot) DelFavCfg(slot);
        } else {
            cfg_del_contacts_by_group(m_curGroupName->c_str());
        }
    } else {
        for (const int id : PostedIds(value)) {
            if (ShowsExactly(shown::kFavorites)) {
                DelFavCfg(id);
            } else {
                cfg_del_contact_data(id);
            }
        }
    }
    m_contactChanges.Note();
    m_contactSearchWord->clear();
}

void CPhoneBookModel::DeleteGroups(const std::string& value) {
    if (value == "AllGroups") {
        cfg_del_all_group_data();
        m_curGroupName = shown::kAllContacts;
        m_groupPager->TurnTo(0);
        return;
    }
    m_groupChanges.Note();
    for (const int id : PostedIds(value)) {
        GROUP_DATA_T group{};
        group.id = id;
        const int found = cfg_get_group_data(&group);
        const int result = cfg_del_group_data(id);
        rl_log_debug("tmpResult=%d, get cfg group name %s, tmpData.id=%d", result, group.name, id);
        if (found == 0 && result == 0 && *m_curGroupName == group.name) m_curGroupName = shown::kAllContacts;
    }
}

void CPhoneBookModel::AddContact(const std::string& value) {
    const CONTACT_DATA_T record = SetContDataByString(value, false);
    if (ShowsExactly(shown::kBlackList)) {
        const int result = cfg_add_black_data(&record);
        rl_log_debug("add a contact of black list res=%d", result);
        NoteStoreResult(result);
        return;
    }
    const int result = cfg_add_contact_data(&record);
    NoteStoreResult(result);
    m_contactsAdded = m_contactsAdded || result == 0;
}

void CPhoneBookModel::EditContact(const std::string& value) {
    m_contactSearchWord->clear();
    // There the ids are those of the slots.
    if (ShowsExactly(shown::kFavorites)) {
        m_addResult = added::kFailed;
        return;
    }
    const auto [id, rest] = LeadingId(value);
    rl_log_debug("edit contact id=%d", id);
    const bool blacklisted = ShowsExactly(shown::kBlackList);
    CONTACT_DATA_T record = SetContDataByString(rest, !blacklisted);
    record.id = id;
    if (!blacklisted && record.group[0] == '\0') {
        const StoreList all(cfg_get_contact_summary(kAllContacts), cfg_destory_contact_summary);
        const auto stored = std::ranges::find(all, id, &CONTACT_SUMMARY_T::id);
        util::CopyText(record.group, stored == all.end() ? kDefaultGroup : stored->group);
    }
    NoteStoreResult(blacklisted ? cfg_set_black_data(&record) : cfg_mod_contact_data(&record));
}

void CPhoneBookModel::AddGroup(const std::string& value) {
    const GROUP_DATA_T record = SetGpDataByString(value);
    if (IsReservedGroup(record.name)) {
        m_addResult = added::kNameTaken;
        rl_log_err("%s, User group should not be set to BlackList/Favorites", "SetCfgData");
        return;
    }
    NoteStoreResult(cfg_add_group_data(&record));
}

void CPhoneBookModel::EditGroup(const std::string& value) {
    const auto [id, rest] = LeadingId(value);
    rl_log_debug("edit group id=%d", id);
    GROUP_DATA_T record = SetGpDataByString(rest);
    record.id = id;
    if (IsReservedGroup(record.name)) {
        m_addResult = added::kNameTaken;
        rl_log_err("%s, User group should not be set to BlackList/Favorites", "SetCfgData");
        return;
    }
    GROUP_DATA_T before{};
    before.id = id;
    const bool found = cfg_get_group_data(&before) == 0;
    const int result = cfg_mod_group_data(&record);
    rl_log_debug("ori group name=%s, m_szCurGroupName=%s", before.name, m_curGroupName->c_str());
    if (found && result == 0 && *m_curGroupName == before.name) m_curGroupName = record.name;
    NoteStoreResult(result);
}

EXPORT_SERVLET(createPhoneBookModel, CPhoneBookModel)
