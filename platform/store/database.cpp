#include "platform/store/database.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "platform/include/rl.h"
#include "platform/include/util/files.h"

namespace store {

struct KeptStatement {
    sqlite3_stmt* statement;
    bool inUse;
};

namespace {

constexpr int kBusyMilliseconds = 5000;
const std::string kJournal = std::string(kDatabaseFile) + "-journal";
// The code asks a few dozen questions, again and again; a text beyond these is prepared each time.
constexpr size_t kKeptStatements = 64;

struct Connection {
    Connection() = default;
    Connection(const Connection&) = delete;
    ~Connection() {
        for (const auto& [sql, kept] : statements) sqlite3_finalize(kept.statement);
    }

    std::recursive_mutex mutex;
    util::Owned<sqlite3, sqlite3_close> handle;
    int depth = 0;        // of transactions: 1 is the outermost, and each savepoint adds one
    int failedDepth = 0;  // the outermost that a failure has spoilt, or 0
    std::map<std::string, KeptStatement, std::less<>> statements;
};

Connection& TheConnection() {
    static Connection connection;
    return connection;
}

std::vector<const char*>& Schemas() {
    static std::vector<const char*> schemas;
    return schemas;
}

// Opens the database on first use; the caller holds the connection's mutex.
sqlite3* Handle() {
    auto& handle = TheConnection().handle;
    if (handle) return handle.get();

    // Made here, because SQLite would make it readable for others. Its journal takes the same mode.
    if (!util::Exists(kDatabaseFile)) {
        const util::Descriptor made(open(kDatabaseFile, O_WRONLY | O_CREAT | O_CLOEXEC, util::kPrivateFile));
    }
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(kDatabaseFile, &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle.reset(opened);
    sqlite3_busy_timeout(opened, kBusyMilliseconds);
    // A rollback journal, since it lets a full disk still be read; deleted secrets are overwritten.
    constexpr const char* kOptions =
        "PRAGMA synchronous = EXTRA; PRAGMA foreign_keys = ON; PRAGMA secure_delete = ON; PRAGMA cache_size = -512";
    if (result != SQLITE_OK || sqlite3_exec(opened, kOptions, nullptr, nullptr, nullptr) != SQLITE_OK) {
        rl_log_err("store: cannot open %s: %s", kDatabaseFile, sqlite3_errmsg(opened));
        handle.reset();
    }
    return handle.get();
}

}  // namespace

std::unique_lock<std::recursive_mutex> LockConnection() { return std::unique_lock(TheConnection().mutex); }

// The header's file change counter, which SQLite counts up in every transaction that writes. While a rollback journal
// is there, a write is being made or was cut short, and the counter may yet go back; it is read first, so that a
// journal that was there then is seen now, or has been removed by a write that finished.
std::optional<uint32_t> FinishedWrites() {
    constexpr int kCounterOffset = 24;
    sqlite3* handle = Handle();
    sqlite3_file* file = nullptr;
    if (handle == nullptr || sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr) {
        return std::nullopt;
    }
    std::array<unsigned char, 4> counter{};
    if (file->pMethods->xRead(file, counter.data(), counter.size(), kCounterOffset) != SQLITE_OK ||
        util::Exists(kJournal)) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(counter[0] << 24 | counter[1] << 16 | counter[2] << 8 | counter[3]);
}

Schema::Schema(const char* sql) noexcept { Schemas().push_back(sql); }

bool CreateTables() {
    Transaction transaction;
    const auto create = [](const char* sql) { return sqlite3_exec(Handle(), sql, nullptr, nullptr, nullptr) == 0; };
    return std::ranges::all_of(Schemas(), create) && transaction.Commit();
}

Query::Query(Prepare, const std::string& sql) : m_lock(TheConnection().mutex) {
    // Until the spoilt transaction has been undone; after some failures SQLite has rolled back by itself, and what
    // followed would be committed on its own.
    m_failed = TheConnection().failedDepth != 0;
    if (m_failed) return;
    // A kept statement serves one query at a time; a query inside another with the same text prepares its own.
    auto& statements = TheConnection().statements;
    const auto kept = statements.find(sql);
    if (kept != statements.end() && !kept->second.inUse) {
        m_kept = &kept->second;
        m_kept->inUse = true;
        m_statement = m_kept->statement;
        return;
    }
    if (sqlite3_prepare_v3(Handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK) {
        Fail();
    } else if (kept == statements.end() && statements.size() < kKeptStatements) {
        m_kept = &statements.emplace(sql, KeptStatement{m_statement, true}).first->second;
    }
}

Query::~Query() {
    if (m_kept == nullptr) {
        sqlite3_finalize(m_statement);
        return;
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_kept->inUse = false;
}

void Query::Bind(int index, int64_t number) {
    if (!m_failed && sqlite3_bind_int64(m_statement, index, number) != SQLITE_OK) Fail();
}

void Query::Bind(int index, std::string_view text) {
    if (m_failed) return;
    const char* bytes = text.empty() ? "" : text.data();  // a null pointer would bind NULL
    if (sqlite3_bind_text64(m_statement, index, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) Fail();
}

void Query::Fail() {
    Connection& connection = TheConnection();
    rl_log_err("store: %s", sqlite3_errmsg(connection.handle.get()));
    m_failed = true;
    if (connection.depth == 0 || connection.failedDepth != 0) return;
    // A failure that SQLite answered by rolling back everything spoils the outermost transaction too.
    const bool rolledBack = !connection.handle || sqlite3_get_autocommit(connection.handle.get()) != 0;
    connection.failedDepth = rolledBack ? 1 : connection.depth;
}

bool Query::Next() {
    if (m_failed) return false;
    const int result = sqlite3_step(m_statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE) Fail();
    return result == SQLITE_ROW;
}

bool Query::Run() {
    while (Next()) continue;
    return !m_failed;
}

int Query::Int(int column) const { return sqlite3_column_int(m_statement, column); }

int64_t Query::Int64(int column) const { return sqlite3_column_int64(m_statement, column); }

std::string_view Query::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return {text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_statement, column))};
}

Transaction::Transaction() : m_lock(TheConnection().mutex), m_nested(TheConnection().depth > 0) {
    ++TheConnection().depth;
    m_begun = Query(m_nested ? "SAVEPOINT nested" : "BEGIN IMMEDIATE").Run();
}

Transaction::~Transaction() {
    Connection& connection = TheConnection();
    if (!m_nested) {
        connection.depth = connection.failedDepth = 0;
        if (connection.handle && sqlite3_get_autocommit(connection.handle.get()) == 0) Query("ROLLBACK").Run();
        return;
    }
    const int depth = connection.depth--;
    // Undone even when a failure has spoilt it, which stops every Query: the one around it goes on as before.
    const bool undone = m_committed || !m_begun ||
                        sqlite3_exec(connection.handle.get(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    if (connection.failedDepth >= depth) connection.failedDepth = 0;
    if (!undone) {
        rl_log_err("store: %s", sqlite3_errmsg(connection.handle.get()));
        if (connection.failedDepth == 0) connection.failedDepth = depth - 1;
    }
}

bool Transaction::Commit() {
    if (!m_begun || !Query(m_nested ? "RELEASE nested" : "COMMIT").Run()) return false;
    m_committed = true;
    // What follows in the outer one's scope is no part of it.
    if (!m_nested) TheConnection().depth = 0;
    return true;
}

}  // namespace store
