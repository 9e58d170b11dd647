// The phone book: its contacts and groups live in the contact file, and the blacklist in a file of its own.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "platform/include/cfg_directory.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/store/linked_list.h"
#include "platform/store/xml_file.h"

namespace {

constexpr size_t kMaxContacts = 1000;
constexpr size_t kMaxBlacklist = 500;
constexpr size_t kMaxGroups = 100;

struct Directory {
    std::vector<GROUP_DATA_T> groups;
    std::vector<CONTACT_SUMMARY_T> contacts;
};

bool IsIn(int number, int low, int high) { return number >= low && number <= high; }

void ContactFields(store::XmlFields& field, CONTACT_SUMMARY_T& contact) {
    field("ID", contact.id);
    field("Name", contact.name);
    field("Office", contact.office);
    field("Mobile", contact.mobile);
    field("Other", contact.other);
    field("Line", contact.line);
    field("Priority", contact.priority);
    field("Floor", contact.floor);
    field("Group", contact.group);
    field("Ring", contact.ring);
    field("Photo", contact.photo);
    if (contact.name[0] == '\0' || !IsIn(contact.line, 0, 2) || !IsIn(contact.priority, 0, 2)) field.Reject();
}

void GroupFields(store::XmlFields& field, GROUP_DATA_T& group) {
    field("ID", group.id);
    field("Name", group.name);
    field("Ring", group.ring);
    field("Description", group.description);
    if (group.name[0] == '\0') field.Reject();
}

// Gives every record without an id, or with one that another has, a fresh one.
template <class Record>
void NumberAll(std::vector<Record>& records) {
    std::set<int> seen;
    int highest = 0;
    for (const Record& record : records) highest = std::max(highest, record.id);
    for (Record& record : records) {
        if (record.id <= 0 || !seen.insert(record.id).second) record.id = ++highest;
    }
}

bool LessByName(std::string_view a, std::string_view b) {
    return std::ranges::lexicographical_compare(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

template <class Record>
void SortByName(std::vector<Record>& records) {
    std::ranges::stable_sort(records, [](const Record& a, const Record& b) { return LessByName(a.name, b.name); });
}

// Puts a record into records sorted by name, where sorting them again would have put it.
template <class Record>
void InsertByName(std::vector<Record>& records, const Record& record) {
    const auto byName = [](const Record& a, const Record& b) { return LessByName(a.name, b.name); };
    records.insert(std::ranges::upper_bound(records, record, byName), record);
}

struct DirectoryFormat {
    store::XmlRecords<GROUP_DATA_T> groups{"Group", GroupFields};
    store::XmlRecords<CONTACT_SUMMARY_T> contacts{"Contact", ContactFields};

    std::optional<Directory> Read(pugi::xml_node root) const {
        auto readGroups = groups.Read(root);
        auto readContacts = contacts.Read(root);
        if (!readGroups || !readContacts) return std::nullopt;
        Directory directory{std::move(*readGroups), std::move(*readContacts)};
        NumberAll(directory.groups);
        NumberAll(directory.contacts);
        SortByName(directory.groups);
        SortByName(directory.contacts);
        return directory;
    }

    void Write(pugi::xml_node root, const Directory& directory) const {
        groups.Write(root, directory.groups);
        contacts.Write(root, directory.contacts);
    }
};

struct ListFormat {
    store::XmlRecords<CONTACT_SUMMARY_T> entries{"Contact", ContactFields};

    std::optional<std::vector<CONTACT_SUMMARY_T>> Read(pugi::xml_node root) const {
        auto read = entries.Read(root);
        if (read) {
            NumberAll(*read);
            SortByName(*read);
        }
        return read;
    }
    void Write(pugi::xml_node root, const std::vector<CONTACT_SUMMARY_T>& list) const { entries.Write(root, list); }
};

store::XmlFile<DirectoryFormat>& DirectoryFile() {
    static store::XmlFile<DirectoryFormat> file(kContactFile, kContactRoot, {});
    return file;
}

store::XmlFile<ListFormat>& BlacklistFile() {
    static store::XmlFile<ListFormat> file(kBlacklistFile, kBlacklistRoot, {});
    return file;
}

template <class Record>
int FreshId(const std::vector<Record>& records) {
    int highest = 0;
    for (const Record& record : records) highest = std::max(highest, record.id);
    return highest + 1;
}

template <class Record>
auto FindId(std::vector<Record>& records, int id) {
    return std::ranges::find(records, id, &Record::id);
}

template <class Record>
bool NameTaken(const std::vector<Record>& records, std::string_view name, int exceptId = 0) {
    return std::ranges::any_of(records, [&](const Record& r) { return r.id != exceptId && r.name == name; });
}

template <class Record>
bool HasRepeatedName(const std::vector<Record>& records) {
    std::set<std::string_view> names;
    return !std::ranges::all_of(records, [&](const Record& r) { return names.insert(r.name).second; });
}

bool HasGroup(const Directory& directory, std::string_view name) {
    return name == kDefaultGroup ||
           std::ranges::any_of(directory.groups, [&](const auto& g) { return g.name == name; });
}

CONTACT_SUMMARY_T FromData(const CONTACT_DATA_T& data) {
    CONTACT_SUMMARY_T contact{};
    contact.id = data.id;
    contact.line = IsIn(data.line, 0, 2) ? data.line : CONTACT_LINE_AUTO;
    contact.priority = IsIn(data.priority, 0, 2) ? data.priority : CONTACT_FIRST;
    util::CopyText(contact.floor, util::TextOf(data.floor));
    util::CopyText(contact.name, util::TextOf(data.name));
    util::CopyText(contact.office, util::TextOf(data.office));
    util::CopyText(contact.mobile, util::TextOf(data.mobile));
    util::CopyText(contact.other, util::TextOf(data.other));
    util::CopyText(contact.group, util::TextOf(data.group));
    util::CopyText(contact.ring, util::TextOf(data.ring));
    return contact;
}

// Adds, or with an id changes, one entry of a list of contacts.
int Put(std::vector<CONTACT_SUMMARY_T>& list, CONTACT_SUMMARY_T contact, size_t limit) {
    if (contact.name[0] == '\0') return -1;
    if (NameTaken(list, contact.name, contact.id)) return CFG_CONTACT_EXISTS;
    if (contact.id == 0) {
        if (list.size() >= limit) return limit == kMaxContacts ? CFG_CONTACTS_FULL : CFG_BLACKLIST_FULL;
        contact.id = FreshId(list);
    } else {
        const auto found = FindId(list, contact.id);
        if (found == list.end()) return -1;
        util::CopyText(contact.photo, util::TextOf(found->photo));
        list.erase(found);
    }
    InsertByName(list, contact);
    return 0;
}

int PutContact(const CONTACT_DATA_T* data) {
    if (data == nullptr) return -1;
    return DirectoryFile().Change([&](Directory& directory) {
        CONTACT_SUMMARY_T contact = FromData(*data);
        if (!HasGroup(directory, contact.group)) util::CopyText(contact.group, kDefaultGroup);
        return Put(directory.contacts, contact, kMaxContacts);
    });
}

int PutBlacklisted(const CONTACT_DATA_T* data) {
    if (data == nullptr) return -1;
    return BlacklistFile().Change([&](std::vector<CONTACT_SUMMARY_T>& list) {
        CONTACT_SUMMARY_T entry = FromData(*data);
        util::CopyText(entry.group, "");
        return Put(list, entry, kMaxBlacklist);
    });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool Contains(std::string_view text, std::string_view part) {
    return Lower(text).find(Lower(part)) != std::string::npos;
}

bool Matches(const CONTACT_SUMMARY_T& contact, std::string_view text) {
    return std::ranges::any_of(
        std::initializer_list<const char*>{contact.name, contact.office, contact.mobile, contact.other},
        [&](const char* field) { return Contains(field, text); });
}

CONTACT_SUMMARY_T* Listed(const std::vector<CONTACT_SUMMARY_T>& list,
                          const std::function<bool(const CONTACT_SUMMARY_T&)>& wanted) {
    std::vector<CONTACT_SUMMARY_T> chosen;
    std::ranges::copy_if(list, std::back_inserter(chosen), wanted);
    return store::ToLinkedList(chosen);
}

// Moves one entry from a list to another. The caller then writes the new place first, so that a power cut loses
// nothing.
int Move(std::vector<CONTACT_SUMMARY_T>& from, std::vector<CONTACT_SUMMARY_T>& to, int id, size_t limit, int full,
         const char* group) {
    const auto found = FindId(from, id);
    if (found == from.end()) return -1;
    if (NameTaken(to, found->name)) return CFG_CONTACT_EXISTS;
    if (to.size() >= limit) return full;
    CONTACT_SUMMARY_T moved = *found;
    moved.id = FreshId(to);
    util::CopyText(moved.group, group);
    InsertByName(to, moved);
    from.erase(found);
    return 0;
}

// Both lists, changed together.
int ChangeBoth(bool blacklistFirst, const std::function<int(Directory&, std::vector<CONTACT_SUMMARY_T>&)>& edit) {
    store::HeldListChanges* held = store::HeldListChanges::Current();
    // Held changes are written in the order in which the files first changed: when that would write the new place
    // after the old one, what is held so far is written first.
    if (held != nullptr) {
        const int first = held->PlaceOf(blacklistFirst ? static_cast<const void*>(&BlacklistFile()) : &DirectoryFile());
        const int second =
            held->PlaceOf(blacklistFirst ? static_cast<const void*>(&DirectoryFile()) : &BlacklistFile());
        if (second >= 0 && (first < 0 || first > second) && !held->Write()) return -1;
    }
    const std::optional<util::FileLock> lock = held != nullptr ? std::nullopt : std::optional(store::LockListFiles());
    const auto directory = DirectoryFile().Read();
    const auto blacklist = BlacklistFile().Read();
    if ((lock && !*lock) || !directory || !blacklist) return -1;
    Directory newDirectory = *directory;
    std::vector<CONTACT_SUMMARY_T> newBlacklist = *blacklist;
    if (const int result = edit(newDirectory, newBlacklist); result != 0) return result;
    if (held != nullptr) {
        const auto keepDirectory = [&] { return DirectoryFile().Keep(*held, std::move(newDirectory)) == 0; };
        const auto keepBlacklist = [&] { return BlacklistFile().Keep(*held, std::move(newBlacklist)) == 0; };
        return (blacklistFirst ? keepBlacklist() && keepDirectory() : keepDirectory() && keepBlacklist()) ? 0 : -1;
    }
    const auto writeDirectory = [&] { return DirectoryFile().Export(newDirectory, kContactFile) == 0; };
    const auto writeBlacklist = [&] { return BlacklistFile().Export(newBlacklist, kBlacklistFile) == 0; };
    const bool written = blacklistFirst ? writeBlacklist() && writeDirectory() : writeDirectory() && writeBlacklist();
    return written ? 0 : -1;
}

std::string CsvField(std::string_view text) {
    std::string field = "\"";
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) field += '\'';
    for (const char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + '"';
}

}  // namespace

CONTACT_SUMMARY_T* cfg_get_contact_summary(const char* group) {
    const auto directory = DirectoryFile().Read();
    if (!directory || group == nullptr) return nullptr;
    const std::string_view wanted(group);
    return Listed(directory->contacts, [&](const auto& c) { return wanted == kAllContacts || c.group == wanted; });
}

CONTACT_SUMMARY_T* cfg_search_contact_summary(const char* text) {
    const auto directory = DirectoryFile().Read();
    if (!directory || text == nullptr) return nullptr;
    return Listed(directory->contacts, [&](const auto& c) { return Matches(c, text); });
}

void cfg_destory_contact_summary(CONTACT_SUMMARY_T* list) { store::FreeLinkedList(list); }

int cfg_add_contact_data(const CONTACT_DATA_T* contact) {
    return contact == nullptr || contact->id != 0 ? -1 : PutContact(contact);
}

int cfg_mod_contact_data(const CONTACT_DATA_T* contact) {
    return contact == nullptr || contact->id <= 0 ? -1 : PutContact(contact);
}

int cfg_del_contact_data(int id) {
    return DirectoryFile().Change([&](Directory& directory) {
        const auto found = FindId(directory.contacts, id);
        if (found == directory.contacts.end()) return -1;
        directory.contacts.erase(found);
        return 0;
    });
}

int cfg_del_contacts_by_group(const char* group) {
    if (group == nullptr) return -1;
    return DirectoryFile().Change([&](Directory& directory) {
        std::erase_if(directory.contacts, [&](const auto& c) { return c.group == std::string_view(group); });
        return 0;
    });
}

int cfg_del_all_contacts() {
    return DirectoryFile().Change([](Directory& directory) {
        directory.contacts.clear();
        return 0;
    });
}

GROUP_SUMMARY_T* cfg_get_group_summary() {
    const auto directory = DirectoryFile().Read();
    if (!directory) return nullptr;
    std::vector<GROUP_SUMMARY_T> groups;
    for (const GROUP_DATA_T& group : directory->groups) {
        GROUP_SUMMARY_T& summary = groups.emplace_back();
        summary.id = group.id;
        util::CopyText(summary.name, util::TextOf(group.name));
        util::CopyText(summary.ring, util::TextOf(group.ring));
        util::CopyText(summary.description, util::TextOf(group.description));
    }
    return store::ToLinkedList(groups);
}

void cfg_destory_group_summary(GROUP_SUMMARY_T* list) { store::FreeLinkedList(list); }

int cfg_get_group_data(GROUP_DATA_T* group) {
    const auto directory = DirectoryFile().Read();
    if (!directory || group == nullptr) return -1;
    const auto found = std::ranges::find(directory->groups, group->id, &GROUP_DATA_T::id);
    if (found == directory->groups.end()) return -1;
    *group = *found;
    return 0;
}

int cfg_add_group_data(const GROUP_DATA_T* group) {
    if (group == nullptr || group->name[0] == '\0' || group->name == std::string_view(kDefaultGroup)) return -1;
    return DirectoryFile().Change([&](Directory& directory) {
        if (NameTaken(directory.groups, group->name)) return static_cast<int>(CFG_CONTACT_EXISTS);
        if (directory.groups.size() >= kMaxGroups) return static_cast<int>(CFG_GROUPS_FULL);
        GROUP_DATA_T added = *group;
        added.id = FreshId(directory.groups);
        directory.groups.push_back(added);
        SortByName(directory.groups);
        return 0;
    });
}

int cfg_mod_group_data(const GROUP_DATA_T* group) {
    if (group == nullptr || group->name[0] == '\0' || group->name == std::string_view(kDefaultGroup)) return -1;
    return DirectoryFile().Change([&](Directory& directory) {
        const auto found = FindId(directory.groups, group->id);
        if (found == directory.groups.end()) return -1;
        if (NameTaken(directory.groups, group->name, group->id)) return static_cast<int>(CFG_CONTACT_EXISTS);
        for (CONTACT_SUMMARY_T& contact : directory.contacts) {
            if (contact.group == std::string_view(found->name)) util::CopyText(contact.group, group->name);
        }
        *found = *group;
        SortByName(directory.groups);
        return 0;
    });
}

int cfg_del_group_data(int id) {
    return DirectoryFile().Change([&](Directory& directory) {
        const auto found = FindId(directory.groups, id);
        if (found == directory.groups.end()) return -1;
        for (CONTACT_SUMMARY_T& contact : directory.contacts) {
            if (contact.group == std::string_view(found->name)) util::CopyText(contact.group, kDefaultGroup);
        }
        directory.groups.erase(found);
        return 0;
    });
}

int cfg_del_all_group_data() {
    return DirectoryFile().Change([](Directory& directory) {
        directory.groups.clear();
        for (CONTACT_SUMMARY_T& contact : directory.contacts) util::CopyText(contact.group, kDefaultGroup);
        return 0;
    });
}

CONTACT_SUMMARY_T* cfg_get_black_summary() {
    const auto list = BlacklistFile().Read();
    return list ? store::ToLinkedList(*list) : nullptr;
}

CONTACT_SUMMARY_T* cfg_search_black_info(const char* text) {
    const auto list = BlacklistFile().Read();
    if (!list || text == nullptr) return nullptr;
    return Listed(*list, [&](const auto& c) { return Matches(c, text); });
}

int cfg_add_black_data(const CONTACT_DATA_T* entry) {
    return entry == nullptr || entry->id != 0 ? -1 : PutBlacklisted(entry);
}

int cfg_set_black_data(const CONTACT_DATA_T* entry) {
    return entry == nullptr || entry->id <= 0 ? -1 : PutBlacklisted(entry);
}

int cfg_remove_black_data(int id) {
    return BlacklistFile().Change([&](std::vector<CONTACT_SUMMARY_T>& list) {
        const auto found = FindId(list, id);
        if (found == list.end()) return -1;
        list.erase(found);
        return 0;
    });
}

int cfg_remove_black_all() {
    return BlacklistFile().Change([](std::vector<CONTACT_SUMMARY_T>& list) {
        list.clear();
        return 0;
    });
}

int cfg_mov_contact_data(int id) {
    return ChangeBoth(true, [&](Directory& directory, std::vector<CONTACT_SUMMARY_T>& blacklist) {
        return Move(directory.contacts, blacklist, id, kMaxBlacklist, CFG_BLACKLIST_FULL, "");
    });
}

int cfg_mov_black_data(int id) {
    return ChangeBoth(false, [&](Directory& directory, std::vector<CONTACT_SUMMARY_T>& blacklist) {
        return Move(blacklist, directory.contacts, id, kMaxContacts, CFG_CONTACTS_FULL, kDefaultGroup);
    });
}

int cfg_upload_contact(const char* path) {
    const auto directory = path != nullptr ? DirectoryFile().Load(path) : std::nullopt;
    if (!directory) return -1;
    if (directory->contacts.size() > kMaxContacts) return CFG_CONTACTS_FULL;
    if (directory->groups.size() > kMaxGroups) return -1;
    // Names tell the records apart, in a file as in the lists.
    return HasRepeatedName(directory->contacts) || HasRepeatedName(directory->groups) ? CFG_CONTACT_EXISTS : 0;
}

int cfg_write_export_contact(const char* path, const CONTACT_SUMMARY_T* list) {
    if (path == nullptr) return -1;
    std::string csv = "Name,Office,Mobile,Other,Floor,Group,Priority,Line,Ring\r\n";
    for (const CONTACT_SUMMARY_T* contact = list; contact != nullptr; contact = contact->next) {
        for (const char* field :
             {contact->name, contact->office, contact->mobile, contact->other, contact->floor, contact->group}) {
            csv += CsvField(field) + ',';
        }
        csv += std::to_string(contact->priority) + ',' + std::to_string(contact->line) + ',' + CsvField(contact->ring);
        csv += "\r\n";
    }
    return util::ReplaceFile(path, csv, util::kPrivateFile) ? 0 : -1;
}

PHOTO_LIST_T* cfg_get_contact_photo_list() {
    std::vector<PHOTO_LIST_T> photos;
    for (const std::string& name : util::ListFolder(kContactPhotoFolder)) {
        const int type = util::HasExtension(name, ".jpg") || util::HasExtension(name, ".jpeg") ? 0
                         : util::HasExtension(name, ".png")                                    ? 1
                         : util::HasExtension(name, ".bmp")                                    ? 2
                                                                                               : -1;
        if (type < 0 || name.size() >= sizeof PHOTO_LIST_T::name) continue;
        PHOTO_LIST_T& photo = photos.emplace_back();
        photo.type = type;
        util::CopyText(photo.name, name);
    }
    return store::ToLinkedList(photos);
}

void cfg_destory_contact_photo_list(PHOTO_LIST_T* list) { store::FreeLinkedList(list); }
