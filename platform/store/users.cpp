// Door users, with their PINs and cards.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/include/cfg_access.h"
#include "platform/include/util/files.h"
#include "platform/include/util/text.h"
#include "platform/include/util/xml.h"
#include "platform/store/database.h"
#include "platform/store/held_changes.h"
#include "platform/store/linked_list.h"
#include "platform/store/xml_file.h"

namespace {

using store::Query;

// These numbers are stored in the `kind` column and also written out in the SQL below, in the
// partial index as well as in IsTaken, so they cannot be changed freely.
enum CodeKind { kPin = 0, kCard = 1 };

// A code belongs to one user at a time, which the indexes on it let a check find at once. Cards are kept in capitals,
// as the reader gives them, but those stored earlier may be in small letters: cards are read in capitals and matched
// in any case.
const store::Schema kSchema(R"(
    CREATE TABLE IF NOT EXISTS users (
        id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL UNIQUE, numeric_id INTEGER NOT NULL,
        name TEXT NOT NULL, type INTEGER NOT NULL, schedule_relay TEXT NOT NULL, web_relay INTEGER NOT NULL,
        floor TEXT NOT NULL);
    CREATE INDEX IF NOT EXISTS users_by_number ON users (numeric_id);
    CREATE TABLE IF NOT EXISTS user_codes (
        user INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE, kind INTEGER NOT NULL,
        position INTEGER NOT NULL, code TEXT NOT NULL, identity INTEGER NOT NULL, PRIMARY KEY (user, kind, position));
    CREATE INDEX IF NOT EXISTS user_codes_by_code ON user_codes (kind, code);
    CREATE INDEX IF NOT EXISTS user_cards_in_any_case ON user_codes (code COLLATE NOCASE) WHERE kind = 1)");

// A user as the store keeps it, codes and all.
struct User {
    // Its pins, cards and next pointers stay null; the codes live in the two vectors until
    // ToUserList chains them up again.
    USER_DATA_T record{};
    std::vector<USER_KEY_T> pins;
    std::vector<USER_KEY_T> cards;
};

// Each copy still has the `next` of the caller's node. It must not be followed, and ToLinkedList
// overwrites it when a list is made.
std::vector<USER_KEY_T> CodesOf(const USER_KEY_T* list) {
    std::vector<USER_KEY_T> codes;
    for (; list != nullptr; list = list->next) codes.push_back(*list);
    return codes;
}

User FromRecord(const USER_DATA_T& record) {
    User user{record, CodesOf(record.pins), CodesOf(record.cards)};
    // Cleared after the codes are copied, so that the result no longer points into the caller's
    // lists.
    user.record.pins = user.record.cards = nullptr;
    user.record.next = nullptr;
    return user;
}

// The condition and its parameter for a search.
std::pair<std::string, std::string> Filter(const char* word, int type) {
    // With the empty parameter this condition is true for every row, so an empty word finds all
    // users.
    if (word == nullptr || word[0] == '\0') return {"?1 = ''", ""};  // every query binds ?1
    std::string pattern = "%";
    for (const char c : std::string_view(word)) {
        // Signs that LIKE treats as wildcards are escaped to match themselves: the word "50%_a"
        // becomes the pattern "%50\%\_a%".
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    // Codes have a table of their own, so this selects the users that have at least one matching
    // code. A user with several matches still appears once.
    const auto codeOf = [](CodeKind kind) {
        return util::Format("id IN (SELECT user FROM user_codes WHERE kind = %d AND code LIKE ?1 ESCAPE '\\')", kind);
    };
    switch (type) {
        case CFG_SEARCH_NAME: return {"name LIKE ?1 ESCAPE '\\'", pattern};
        case CFG_SEARCH_USER_ID: return {"user_id LIKE ?1 ESCAPE '\\'", pattern};
        case CFG_SEARCH_PIN: return {codeOf(kPin), pattern};
        case CFG_SEARCH_CARD: return {codeOf(kCard), pattern};
        // Any other type searches the name and the UserId together.
        default: return {"(name LIKE ?1 ESCAPE '\\' OR user_id LIKE ?1 ESCAPE '\\')", pattern};
    }
}

// Users reads these columns by number, so their order here and there must stay the same.
constexpr const char* kColumns =
    "SELECT id, user_id, numeric_id, name, type, schedule_relay, web_relay, floor FROM users ";

// Null when the store fails.
std::optional<std::vector<User>> Users(Query& rows) {
    std::vector<User> users;
    // Leads from a store id to a position in `users`. Positions remain valid while the vector
    // grows, which pointers to its elements would not.
    std::map<int, size_t> byId;
    while (rows.Next()) {
        USER_DATA_T& record = users.emplace_back().record;
        record.id = rows.Int(0);
        util::CopyText(record.userId, rows.Text(1));
        record.numericUserId = rows.Int64(2);
        util::CopyText(record.userName, rows.Text(3));
        record.userType = rows.Int(4);
        util::CopyText(record.scheduleRelay, rows.Text(5));
        record.webRelay = rows.Int(6);
        util::CopyText(record.floorNum, rows.Text(7));
        byId[record.id] = users.size() - 1;
    }
    if (rows.Failed()) return std::nullopt;
    // Without users there are no codes to fetch.
    if (users.empty()) return users;

    std::string ids;
    for (const auto& [id, index] : byId) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    // One query fetches the codes of all the users found, instead of one query for each. The ids
    // joined into the text are integers that came from the database. Sorting by position restores
    // the order in which the codes were given.
    Query codes("SELECT user, kind, code, identity FROM user_codes WHERE user IN (" + ids +
                ") ORDER BY user, kind, position");
    while (codes.Next()) {
        const auto found = byId.find(codes.Int(0));
        if (found == byId.end()) continue;
        User& user = users[found->second];
        const bool card = codes.Int(1) == kCard;
        USER_KEY_T& code = (card ? user.cards : user.pins).emplace_back();
        util::CopyText(code.code, codes.Text(2));
        if (card) util::ToUpperCase(code.code);
        code.cardIdentity = codes.Int(3);
    }
    if (codes.Failed()) return std::nullopt;
    return users;
}

USER_KEY_T* ToKeyList(const std::vector<USER_KEY_T>& codes) {
    return codes.empty() ? nullptr : store::ToLinkedList(codes);
}

// Null both when the store failed and when nobody was found. The records are chained first, and
// then a second pass walks list and vector in step, which works because both have the same order.
// The list and its key lists belong to the caller, to be freed with cfg_destroy_user_list.
USER_DATA_T* ToUserList(const std::optional<std::vector<User>>& users) {
    if (!users || users->empty()) return nullptr;
    std::vector<USER_DATA_T> records;
    for (const User& user : *users) records.push_back(user.record);
    USER_DATA_T* list = store::ToLinkedList(records);
    USER_DATA_T* node = list;
    for (const User& user : *users) {
        node->pins = ToKeyList(user.pins);
        node->cards = ToKeyList(user.cards);
        node = node->next;
    }
    return list;
}

// Within a transaction this includes the users it has just written, on which the import's final
// check relies.
int UserCount() {
    Query count("SELECT count(*) FROM users");
    return count.Next() ? count.Int(0) : -1;
}

// A code that another user than `self` holds; empty codes hold nothing.
bool IsTaken(CodeKind kind, const std::vector<USER_KEY_T>& codes, int self) {
    // Only a query that names the kind itself finds the index of the cards.
    static_assert(kPin == 0 && kCard == 1);
    const char* sql =
        kind == kCard ? "SELECT 1 FROM user_codes WHERE kind = 1 AND code = ?1 COLLATE NOCASE AND user != ?2 LIMIT 1"
                      : "SELECT 1 FROM user_codes WHERE kind = 0 AND code = ?1 AND user != ?2 LIMIT 1";
    for (const USER_KEY_T& code : codes) {
        if (code.code[0] == '\0') continue;
        Query holder(sql, std::string_view(code.code), self);
        // A lookup that fails counts as taken, so a code is not given out when the check could not
        // be made.
        if (holder.Next() || holder.Failed()) return true;
    }
    return false;
}

// Within a transaction.
bool WriteCodes(int id, const User& user) {
    // The old codes are deleted and the full set written anew, so codes missing from `user` are
    // thereby removed.
    bool written = Query("DELETE FROM user_codes WHERE user = ?", id).Run();
    for (const auto& [kind, codes] : {std::pair{kPin, &user.pins}, std::pair{kCard, &user.cards}}) {
        // Positions start at 0 for each kind: two PINs and one card get (0, 0), (0, 1) and (1, 0)
        // as kind and position.
        int position = 0;
        for (const USER_KEY_T& code : *codes) {
            // After the first failure no further row is written, and the result stays false.
            written =
                written && Query(
                               "INSERT INTO user_codes (user, kind, position, code, identity) "
                               "VALUES (?1, ?2, ?3, ?4, ?5)",
                               id, kind, position++, util::TextOf(code.code), kind == kPin ? -1 : code.cardIdentity)
                               .Run();
        }
    }
    return written;
}

// Adds the user, or replaces the one with the same UserId. Its store id, or -1. Within a transaction.
int WriteUser(const User& user) {
    const USER_DATA_T& r = user.record;
    const std::string_view userId = util::TextOf(r.userId);
    Query written(
        "INSERT INTO users (user_id, numeric_id, name, type, schedule_relay, web_relay, floor) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (user_id) DO UPDATE SET "
        "(numeric_id, name, type, schedule_relay, web_relay, floor) = (?2, ?3, ?4, ?5, ?6, ?7) RETURNING id",
        userId, r.numericUserId, util::TextOf(r.userName), r.userType, util::TextOf(r.scheduleRelay), r.webRelay,
        util::TextOf(r.floorNum));
    // The id is returned for an added row and for a replaced one alike, so the codes can be
    // attached in either case.
    const int id = written.Next() ? written.Int(0) : -1;
    // Brings the statement to its end after its one row was read, since an open one would keep the
    // caller's transaction from ending.
    written.Run();
    return id > 0 && WriteCodes(id, user) ? id : -1;
}

bool HoldsSeparator(const USER_KEY_T& code) { return std::strpbrk(code.code, kUserCodeSeparators) != nullptr; }

bool HasSeparators(const User& user) {
    return std::ranges::any_of(user.pins, HoldsSeparator) || std::ranges::any_of(user.cards, HoldsSeparator);
}

// `self` is the store id of the user who may already hold these codes, or 0 for a new user, as no
// stored id is 0. When both kinds clash, the PIN is the one reported.
int CheckCodes(const User& user, int self) {
    if (IsTaken(kPin, user.pins, self)) return CFG_PIN_IN_USE;
    if (IsTaken(kCard, user.cards, self)) return CFG_CARD_IN_USE;
    return 0;
}

// ---- The user file

void Fields(store::XmlFields& field, USER_DATA_T& user) {
    field("UserID", user.userId);
    field("Name", user.userName);
    field("Type", user.userType);
    field("ScheduleRelay", user.scheduleRelay);
    field("WebRelay", user.webRelay);
    field("Floor", user.floorNum);
    // The UserId is what an import matches users by, so an element without one is refused.
    if (field.IsReading() && user.userId[0] == '\0') field.Reject();
}

void CodeFields(store::XmlFields& field, USER_KEY_T& code) {
    field("Code", code.code);
    field("Identity", code.cardIdentity);
    // The same rule that HasSeparators applies to users added or changed directly.
    if (field.IsReading() && HoldsSeparator(code)) field.Reject();
}

// Used by export and import alike, so that a file written here can be read back.
constexpr const char* kRoot = "Users";

std::optional<std::vector<User>> ReadUserFile(const char* path) {
    pugi::xml_document document;
    // A file that cannot be read becomes an empty text, which has no root element and so fails
    // like a damaged one.
    const pugi::xml_node root = util::ParseXml(document, util::ReadFile(path).value_or(""), kRoot);
    if (!root) return std::nullopt;
    std::vector<User> users;
    for (const pugi::xml_node element : root.children("User")) {
        User& user = users.emplace_back();
        store::XmlFields reader(element, store::XmlFields::Reading);
        Fields(reader, user.record);
        // The file leaves out what its UserId gives.
        user.record.numericUserId = util::DigitsValue(util::TextOf(user.record.userId));
        for (const auto& [name, codes] : {std::pair{"PIN", &user.pins}, std::pair{"Card", &user.cards}}) {
            for (const pugi::xml_node child : element.children(name)) {
                USER_KEY_T& code = codes->emplace_back();
                // The value for a code without an identity, set before the element is read.
                code.cardIdentity = -1;
                store::XmlFields codeReader(child, store::XmlFields::Reading);
                CodeFields(codeReader, code);
                if (codeReader.Rejected()) return std::nullopt;
                // Capitals make "ab12" and "AB12" the same card for ClashWithin, which compares
                // exactly.
                if (codes == &user.cards) util::ToUpperCase(code.code);
            }
        }
        // One bad user makes the whole file fail, so the import never works with a part of it.
        if (reader.Rejected()) return std::nullopt;
    }
    return users;
}

// A UserId that two users of the file have (-1), or a code that two of them hold (CFG_PIN_IN_USE, CFG_CARD_IN_USE);
// else 0.
int ClashWithin(const std::vector<User>& users) {
    // The two sets hold views into `users`, which must therefore stay unchanged while this runs.
    std::set<std::string_view> ids;
    // The kind is part of the key, so the same digits may serve as one user's PIN and another's
    // card.
    std::set<std::pair<CodeKind, std::string_view>> codes;
    for (const User& user : users) {
        if (!ids.insert(user.record.userId).second) return -1;
        for (const auto& [kind, list] : {std::pair{kPin, &user.pins}, std::pair{kCard, &user.cards}}) {
            for (const USER_KEY_T& code : *list) {
                // Empty codes are passed over, so any number of users may have one.
                if (code.code[0] != '\0' && !codes.insert({kind, code.code}).second) {
                    return kind == kPin ? CFG_PIN_IN_USE : CFG_CARD_IN_USE;
                }
            }
        }
    }
    return 0;
}

}  // namespace

int cfg_get_user_count(const char* word, int type) {
    const auto [condition, pattern] = Filter(word, type);
    Query count("SELECT count(*) FROM users WHERE " + condition, pattern);
    // A count that fails gives 0, the same as no match.
    return count.Next() ? count.Int(0) : 0;
}

USER_DATA_T* cfg_search_user(const char* word, int type, int offset, int count) {
    const auto [condition, pattern] = Filter(word, type);
    // The fixed order by id keeps the pages of a search from overlapping while the users stay the
    // same.
    Query rows(kColumns + ("WHERE " + condition) + " ORDER BY id LIMIT ?2 OFFSET ?3", pattern, count, offset);
    return ToUserList(Users(rows));
}

USER_DATA_T* cfg_get_userdata_by_perid(const char* userId) {
    if (userId == nullptr) return nullptr;
    Query rows(kColumns + std::string("WHERE user_id = ?1"), std::string_view(userId));
    return ToUserList(Users(rows));
}

// Proposes the number after the highest in use: 41 gives 42. An empty table gives a single NULL
// row, which reads as 0, so the proposal is 1. The limit is applied before adding 1, so a stored
// 5000000000 gives 2147483647 instead of overflowing an int.
int cfg_get_recommend_user_per_id() {
    Query highest("SELECT max(numeric_id) FROM users");
    return highest.Next() ? static_cast<int>(std::min<int64_t>(highest.Int64(0), INT32_MAX - 1) + 1) : 1;
}

void cfg_destroy_user_list(USER_DATA_T* list) {
    // The key lists go first, because FreeLinkedList deletes the user nodes alone and their
    // pointers would be lost with them.
    for (USER_DATA_T* user = list; user != nullptr; user = user->next) {
        cfg_destroy_key_list(user->pins);
        cfg_destroy_key_list(user->cards);
    }
    store::FreeLinkedList(list);
}

void cfg_destroy_key_list(USER_KEY_T* list) { store::FreeLinkedList(list); }

// Adds one user, and refuses a UserId that exists. Returns 0, CFG_LIST_FULL, a code clash, or -1
// for the rest. With `checkCodes` 0 the search for other holders of the codes is left out, but the
// separators are still checked.
int cfg_add_doorusers(const USER_DATA_T* record, int checkCodes) {
    if (record == nullptr || record->userId[0] == '\0') return -1;
    const User user = FromRecord(*record);
    if (HasSeparators(user)) return -1;
    store::Transaction transaction;
    // Needed because WriteUser would replace the existing user instead of failing.
    if (Query exists("SELECT 1 FROM users WHERE user_id = ?", util::TextOf(record->userId)); exists.Next()) return -1;
    if (UserCount() >= CFG_MAX_USERS) return CFG_LIST_FULL;
    if (const int clash = checkCodes != 0 ? CheckCodes(user, 0) : 0; clash != 0) return clash;
    if (WriteUser(user) < 0) return -1;
    return transaction.Commit() ? 0 : -1;
}

// The store id in the record selects the user, so the UserId itself may be changed. WriteUser
// cannot be used for this, as it finds users by their UserId and would add a second one.
int cfg_update_doorusers(const USER_DATA_T* record) {
    if (record == nullptr || record->userId[0] == '\0') return -1;
    const User user = FromRecord(*record);
    if (HasSeparators(user)) return -1;
    const USER_DATA_T& r = user.record;
    const std::string_view userId = util::TextOf(r.userId);
    store::Transaction transaction;
    // The new UserId may be the user's own, but not that of somebody else.
    if (Query other("SELECT 1 FROM users WHERE user_id = ?1 AND id != ?2", userId, r.id); other.Next()) return -1;
    if (const int clash = CheckCodes(user, r.id); clash != 0) return clash;
    Query updated(
        "UPDATE users SET (user_id, numeric_id, name, type, schedule_relay, web_relay, floor) = "
        "(?2, ?3, ?4, ?5, ?6, ?7, ?8) WHERE id = ?1 RETURNING id",
        r.id, userId, r.numericUserId, util::TextOf(r.userName), r.userType, util::TextOf(r.scheduleRelay), r.webRelay,
        util::TextOf(r.floorNum));
    const bool found = updated.Next();
    // A statement that is still running would keep the transaction from its end.
    updated.Run();
    // No returned row means that no user has this id, perhaps because it was deleted meanwhile.
    if (!found || !WriteCodes(r.id, user)) return -1;
    return transaction.Commit() ? 0 : -1;
}

int cfg_del_doorusers(const int* ids, int count) {
    store::Transaction transaction;
    // The codes of a deleted user go with it through the cascade declared on user_codes.
    for (int i = 0; i < count; ++i) Query("DELETE FROM users WHERE id = ?", ids[i]).Run();
    return transaction.Commit() ? 0 : -1;
}

// The type is ignored: all users are deleted.
int cfg_clear_user(int /*type*/) { return Query("DELETE FROM users").Run() ? 0 : -1; }

namespace {

// One for the whole process. The functions above open their own transactions also while this one
// is held.
store::HeldChanges<store::Transaction> g_heldChanges;

}  // namespace

void cfg_begin_user_changes() { g_heldChanges.Begin(); }

// Also -1 when no begin call came before.
int cfg_end_user_changes() {
    return g_heldChanges.End([](store::Transaction& transaction) { return transaction.Commit(); });
}

int cfg_export_user_xml(const char* path) {
    Query rows(kColumns + std::string("ORDER BY id"));
    const auto users = Users(rows);
    if (!users || path == nullptr) return -1;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    // A copy, because Fields takes its record by a reference that is not const, as the same
    // function also reads.
    for (User user : *users) {
        pugi::xml_node element = root.append_child("User");
        store::XmlFields writer(element, store::XmlFields::Writing);
        Fields(writer, user.record);
        for (auto& [name, codes] : {std::pair{"PIN", &user.pins}, std::pair{"Card", &user.cards}}) {
            for (USER_KEY_T& code : *codes) {
                store::XmlFields codeWriter(element.append_child(name), store::XmlFields::Writing);
                CodeFields(codeWriter, code);
            }
        }
    }
    // Written as a private file, since it holds PINs and card codes in plain text.
    return util::ReplaceFile(path, util::XmlText(document), util::kPrivateFile) ? 0 : -1;
}

// Merges the file into the stored users: a known UserId is replaced along with its codes, a new
// one is added, and users that the file does not name stay. Every failure returns before the
// commit.
int cfg_import_user_xml(const char* path) {
    if (path == nullptr) return -1;
    auto users = ReadUserFile(path);
    if (!users) return -1;
    // Must come before any write: of two users with one UserId, the second would otherwise replace
    // the first without an error.
    if (const int clash = ClashWithin(*users); clash != 0) return clash;

    store::Transaction transaction;
    for (const User& user : *users) {
        // The codes of a user that the file replaces are its own.
        Query same("SELECT id FROM users WHERE user_id = ?", util::TextOf(user.record.userId));
        const int self = same.Next() ? same.Int(0) : 0;
        // Looks at the stored users and also at those of the file that earlier rounds have
        // written.
        if (const int clash = CheckCodes(user, self); clash != 0) return clash;
        if (WriteUser(user) < 0) return -1;
    }
    // Checked at the end and with ">" because replaced users do not add to the count, so the
    // number is known only now. cfg_add_doorusers asks before writing and so uses ">=".
    if (UserCount() > CFG_MAX_USERS) return CFG_LIST_FULL;
    return transaction.Commit() ? 0 : -1;
}

// Imports schedules and then users as one unit, with either path null to leave that part out.
// `results` must have room for two codes and tells which part failed; a part that was left out or
// not reached has 0.
int cfg_import_user_archive(const char* schedulePath, const char* userPath, int results[2]) {
    results[0] = results[1] = 0;
    // Encloses the transactions of both imports, so that schedules already imported are not kept
    // when the users fail.
    store::Transaction transaction;
    if (schedulePath != nullptr) results[0] = cfg_import_schedule_xml(schedulePath);
    if (results[0] == 0 && userPath != nullptr) results[1] = cfg_import_user_xml(userPath);
    return results[0] == 0 && results[1] == 0 && transaction.Commit() ? 0 : -1;
}
