// The store's SQLite database under "/config".
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace store {

struct KeptStatement;

constexpr const char* kDatabaseFile = "/config/store.db";

// Declares tables, at namespace scope beside the code that uses them; every boot makes those that are missing.
//     const store::Schema kSchema("CREATE TABLE IF NOT EXISTS ...");
struct Schema {
    explicit Schema(const char* sql) noexcept;
};
bool CreateTables();

// One statement with its parameters bound. It keeps the process's connection to itself while it lives.
//     for (Query rows("SELECT name FROM users WHERE id > ?", 7); rows.Next();) Use(rows.Text(0));
class Query {
public:
    explicit Query(const std::string& sql, const auto&... parameters) : Query(Prepare{}, sql) {
        [[maybe_unused]] int index = 0;
        (Bind(++index, parameters), ...);
    }
    Query(const Query&) = delete;
    ~Query();

    // Moves to the next row; false after the last, or on failure.
    bool Next();
    // Runs to the end; false on failure.
    bool Run();
    bool Failed() const { return m_failed; }

    int Int(int column) const;
    int64_t Int64(int column) const;
    std::string_view Text(int column) const;  // valid until Next

private:
    struct Prepare {};
    Query(Prepare, const std::string& sql);
    void Bind(int index, int64_t number);
    void Bind(int index, std::string_view text);
    void Fail();

    std::unique_lock<std::recursive_mutex> m_lock;
    sqlite3_stmt* m_statement = nullptr;
    KeptStatement* m_kept = nullptr;  // the connection's, when it keeps the statement
    bool m_failed = false;
};

// All that is done until Commit becomes durable together, or not at all. A statement that fails on the way makes Commit
// fail, so that only Commit needs checking. A transaction inside another is a part of it: without its Commit, what it
// did is undone, and with it, that becomes durable with the outer one. A statement that fails inside it fails only the
// inner one, which is then undone while the outer one goes on; unless the failure has undone the outer one too, as
// SQLite does after some, such as a full disk.
class Transaction {
public:
    Transaction();
    Transaction(const Transaction&) = delete;
    ~Transaction();

    bool Commit();

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    const bool m_nested;
    bool m_begun = false;
    bool m_committed = false;
};

// Excludes this process's other users of the database, as each Query and Transaction does while it lives.
std::unique_lock<std::recursive_mutex> LockConnection();

// A number that every finished write to the database, by any process, changes; none while a write may be under way or
// was cut short. What was read after it was taken holds for as long as it stays the same. The caller locks.
std::optional<uint32_t> FinishedWrites();

// What was made of the database, made again only when the database may have changed since.
//     static store::Remembered<std::vector<Row>> rows;
//     const auto now = rows.Get(ReadRows);
template <typename T>
class Remembered {
public:
    std::optional<T> Get(const std::function<std::optional<T>()>& read) {
        const auto lock = LockConnection();
        const std::optional<uint32_t> writes = FinishedWrites();
        if (!writes) return read();
        if (!m_value || m_writes != *writes) {
            m_value = read();  // a failure is not kept
            m_writes = *writes;
        }
        return m_value;
    }

private:
    std::optional<T> m_value;
    uint32_t m_writes = 0;
};

}  // namespace store
