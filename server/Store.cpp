// The web service's storage: one SQLite file with the accounts, their key hashes, the stored user
// records and the status reports.
#include "server/Store.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lh::server {

namespace {

// Wall-clock seconds since the Unix epoch, which still compare correctly after a restart because
// they are stored in rows. Two writes in the same second get equal values, so ordering by them
// needs a tie-break, as in AddKeyHash.
int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The file holds password and key hashes: only its owner may read it. SQLite gives the WAL and
// shared-memory files the same mode as the database file.
void CreatePrivateFile(const std::filesystem::path& dbFile) {
    std::error_code ec;
    // A bare file name has an empty parent path, which create_directories would report as an
    // error.
    if (dbFile.has_parent_path()) {
        std::filesystem::create_directories(dbFile.parent_path(), ec);
        if (ec) throw StoreError("cannot create the folder " + dbFile.parent_path().string() + ": " + ec.message());
    }
    // Without O_TRUNC an existing database keeps its contents, and the 0600 applies only when the
    // file is created, so an existing file's mode is left to TightenMode. The descriptor is closed
    // before SQLite opens the file, because closing any descriptor of a file drops the POSIX locks
    // the process holds on it.
    int fd = ::open(dbFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError("cannot create the database file " + dbFile.string());
    ::close(fd);
}

// A file made by an older build or copied in with a wider mode is narrowed before it is used.
void TightenMode(const std::filesystem::path& file, const std::function<void(std::string_view)>& warn) {
    struct stat info {};
    // 077 selects the group and other bits: 0644 & 077 is 044, so that file is narrowed, while
    // 0600 gives 0 and is left alone. A file that does not exist, such as a journal not yet made,
    // fails stat and is skipped.
    if (::stat(file.c_str(), &info) != 0 || (info.st_mode & 077) == 0) return;
    bool done = ::chmod(file.c_str(), 0600) == 0;
    if (!warn) return;
    char mode[8];
    // The mask removes the file type bits, leaving at most four octal digits, which fit the buffer
    // with their terminator. It prints the mode as it was before chmod.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    warn(file.string() + " had mode " + mode + (done ? "; tightened to 0600" : "; it could not be tightened to 0600"));
}

} // namespace

// A borrowed use of a prepared statement: the Store's maps own it and ~Store finalizes it. The
// caller must hold mutex_ for db_ or readMutex_ for reader_ throughout, since neither the maps nor
// the shared statement has a lock of its own.
class Store::Statement {
public:
    // The SQL text must be a literal: its address is the key of the connection's prepared statements.
    Statement(Store& store, sqlite3* db, const char* sql) : db_(db) {
        // A prepared statement belongs to the connection that compiled it, so each connection has
        // its own map.
        auto& prepared = db == store.reader_ ? store.preparedReads_ : store.preparedWrites_;
        auto found = prepared.find(sql);
        if (found != prepared.end()) {
            stmt_ = found->second;
            return;
        }
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("database statement failed to prepare: ") + sqlite3_errmsg(db));
        prepared.emplace(sql, stmt_);
    }
    ~Statement() {
        // An unfinished SELECT would keep its read snapshot open, and binding to a statement that
        // was not reset is refused. Clearing the bindings stops one request's values from reaching
        // the next use.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameter indexes start at 1, while the column indexes of the readers below start at 0.
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the dumped JSON in
    // AddAccount may be gone before Step runs.
    Statement& Bind(int index, const std::string& text) {
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }

    // True while a row is there to read.
    bool Step() {
        // Writes finish with SQLITE_DONE, so callers may ignore the false they get. Constraint
        // violations and an expired busy timeout arrive as StoreError.
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("database step failed: ") + sqlite3_errmsg(db_));
    }

    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        // The text is fetched before its size because fetching may convert the value, and the size
        // then refers to the converted form. SQL NULL becomes an empty string, so callers that
        // must tell them apart ask IsNull first.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        int size = sqlite3_column_bytes(stmt_, column);
        return text ? std::string(text, static_cast<size_t>(size)) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("database bind failed: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE takes the write lock up front, so a writer in another process (the add-account
// command) waits on the busy timeout instead of failing half-way.
class Store::Transaction {
public:
    // The caller holds mutex_, as a connection can have only one transaction open. If BEGIN fails
    // the constructor throws and the destructor does not run, so nothing is rolled back.
    explicit Transaction(Store& store) : store_(store) { store_.Execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Covers early returns, exceptions and a failed COMMIT. It calls sqlite3_exec directly
        // because Execute may throw, and an exception leaving a destructor would end the process.
        if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // After the commit is visible: a read that began before it carries the older generation.
        store_.generation_.fetch_add(1);
    }
    void Commit() {
        store_.Execute("COMMIT");
        done_ = true;
    }

private:
    Store& store_;
    bool done_ = false;
};

Store::Store(const std::filesystem::path& dbFile, bool durable, std::function<void(std::string_view)> warn) {
    CreatePrivateFile(dbFile);
    for (const char* suffix : {"", "-wal", "-shm"}) TightenMode(dbFile.string() + suffix, warn);
    // NOMUTEX turns off SQLite's own locking per connection, so mutex_ and readMutex_ are what
    // keep two threads from using one connection at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(dbFile.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // The message is copied before the close because its memory belongs to the connection.
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open the database " + dbFile.string() + ": " + message);
    }
    // A constructor that throws never reaches ~Store, so the connections have to be closed here.
    try {
        // Set first, so that the journal switch and the schema transaction wait for a lock held by
        // another process instead of failing at once.
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        if (!durable) Execute("PRAGMA synchronous=OFF"); // before the switch to WAL, which syncs too
        Execute("PRAGMA journal_mode=WAL");
        // This setting belongs to the connection and has no effect inside a transaction, so it
        // comes before CreateSchema. Without it the REFERENCES and ON DELETE CASCADE clauses may
        // not be enforced.
        Execute("PRAGMA foreign_keys=ON");
        // In WAL mode NORMAL may lose the last commits on power loss; an answered write must survive it.
        Execute(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
        // Runs before the reader opens, so the reader finds the file in WAL mode with its tables
        // in place.
        CreateSchema();
        if (sqlite3_open_v2(dbFile.c_str(), &reader_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            throw StoreError("cannot open the database " + dbFile.string() +
                             " for reading: " + (reader_ ? sqlite3_errmsg(reader_) : "out of memory"));
        sqlite3_busy_timeout(reader_, BusyTimeoutMs);
        char* ignored = nullptr;
        // The reader is opened read-write, which lets it maintain the WAL's shared-memory file;
        // query_only makes SQLite refuse changes to the database through it.
        sqlite3_exec(reader_, "PRAGMA query_only=1", nullptr, nullptr, &ignored);
        sqlite3_free(ignored);
    } catch (...) {
        sqlite3_close(reader_);
        sqlite3_close(db_);
        throw;
    }
}

Store::~Store() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, statement] : preparedReads_) sqlite3_finalize(statement);
    for (auto& [sql, statement] : preparedWrites_) sqlite3_finalize(statement);
    // The writer closes last, so it folds the write-ahead log into the file.
    sqlite3_close(reader_);
    sqlite3_close(db_);
}

void Store::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The error text is allocated by SQLite, so it is copied and then released with
        // sqlite3_free before the throw.
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError("database command failed: " + message);
    }
}

void Store::CreateSchema() {
    // One transaction, so another process sees either all of the tables or none. IF NOT EXISTS
    // lets this run at every start, but it leaves an existing table as it is: a changed column
    // here does not reach older databases.
    Transaction tx(*this);
    Execute(R"sql(
        CREATE TABLE IF NOT EXISTS accounts(
            id INTEGER PRIMARY KEY,
            login TEXT NOT NULL UNIQUE,
            password_hash TEXT NOT NULL,
            full_access INTEGER NOT NULL DEFAULT 0,
            courses TEXT NOT NULL DEFAULT '[]',
            info TEXT NOT NULL DEFAULT '',
            created_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS account_keys(
            key_hash TEXT PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            created_at INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS account_keys_by_account ON account_keys(account_id, created_at);
        CREATE TABLE IF NOT EXISTS user_records(
            account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
            json TEXT NOT NULL,
            updated_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS status_reports(
            id INTEGER PRIMARY KEY,
            account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
            item_id TEXT NOT NULL,
            first_flag INTEGER NOT NULL,
            second_flag INTEGER NOT NULL,
            value INTEGER NOT NULL,
            received_at INTEGER NOT NULL);
        PRAGMA user_version=1;
    )sql");
    tx.Commit();
}

bool Store::AddAccount(const NewAccount& account) {
    std::lock_guard lock(mutex_);
    Transaction tx(*this);
    {
        // The check and the insert share one immediate transaction, so no other writer can take
        // the login between them. Returning early leaves the transaction uncommitted, and its
        // destructor rolls it back.
        Statement find(*this, db_, "SELECT 1 FROM accounts WHERE login = ?1");
        find.Bind(1, account.Login);
        if (find.Step()) return false;
    }
    Statement insert(*this, db_,
                     "INSERT INTO accounts(login, password_hash, full_access, courses, info, created_at) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    // Courses are stored as JSON array text: two courses a and b become ["a","b"], and no courses
    // become []. Text that is not valid UTF-8 makes dump throw, which also rolls back.
    insert.Bind(1, account.Login)
        .Bind(2, account.PasswordHash)
        .Bind(3, int64_t{account.FullAccess ? 1 : 0})
        .Bind(4, nlohmann::json(account.Courses).dump())
        .Bind(5, account.Info)
        .Bind(6, NowSeconds());
    insert.Step();
    tx.Commit();
    return true;
}

std::optional<std::pair<int64_t, std::string>> Store::PasswordHashFor(const std::string& login) {
    std::lock_guard lock(readMutex_);
    Statement find(*this, reader_, "SELECT id, password_hash FROM accounts WHERE login = ?1");
    find.Bind(1, login);
    if (!find.Step()) return std::nullopt;
    return std::make_pair(find.Int(0), find.Text(1));
}

namespace {
// Columns are read by position: id, login, full_access, courses, info, record. Both SELECTs that
// feed this must keep that order. It is a template because Statement is private to Store and
// cannot be named here.
template <class Row> AccountInfo ReadAccount(const Row& find) {
    AccountInfo info;
    info.Id = find.Int(0);
    info.Login = find.Text(1);
    info.FullAccess = find.Int(2) != 0;
    info.CoursesJson = find.Text(3);
    info.Info = find.Text(4);
    // The LEFT JOIN gives NULL for an account with no stored record, so UserRecord stays unset,
    // which differs from an empty record.
    if (!find.IsNull(5)) info.UserRecord = find.Text(5);
    return info;
}
} // namespace

std::optional<AccountInfo> Store::AccountByKeyHash(const std::string& keyHash) {
    // Loaded before the database is read. If a write commits during the read, the result is filed
    // under the old number and the next lookup misses. Loading it afterwards could mark stale data
    // as current.
    const uint64_t generation = generation_.load();
    {
        std::lock_guard lock(rememberedMutex_);
        auto found = remembered_.find(keyHash);
        // Any finished transaction raises the generation, so one write makes all remembered
        // entries miss, whichever account it touched. Stale entries stay in the map until they are
        // overwritten or cleared.
        if (found != remembered_.end() && found->second.generation == generation) return found->second.account;
    }
    std::optional<AccountInfo> account = ReadAccountByKeyHash(keyHash);
    // Unknown hashes are not remembered, so requests with made-up keys cannot fill the map.
    if (account) {
        std::lock_guard lock(rememberedMutex_);
        // Dropping everything at 4096 entries bounds the memory without tracking age; the cost is
        // one database read per key afterwards.
        if (remembered_.size() >= MaxRemembered) remembered_.clear();
        remembered_.insert_or_assign(keyHash, RememberedAccount{generation, *account});
    }
    return account;
}

std::optional<AccountInfo> Store::ReadAccountByKeyHash(const std::string& keyHash) {
    std::lock_guard lock(readMutex_);
    Statement find(*this, reader_,
                   "SELECT a.id, a.login, a.full_access, a.courses, a.info, u.json FROM account_keys k "
                   "JOIN accounts a ON a.id = k.account_id "
                   "LEFT JOIN user_records u ON u.account_id = a.id WHERE k.key_hash = ?1");
    find.Bind(1, keyHash);
    if (!find.Step()) return std::nullopt;
    return ReadAccount(find);
}

std::optional<AccountInfo> Store::AccountById(int64_t accountId) {
    std::lock_guard lock(readMutex_);
    Statement find(*this, reader_,
                   "SELECT a.id, a.login, a.full_access, a.courses, a.info, u.json FROM accounts a "
                   "LEFT JOIN user_records u ON u.account_id = a.id WHERE a.id = ?1");
    find.Bind(1, accountId);
    if (!find.Step()) return std::nullopt;
    return ReadAccount(find);
}

std::optional<AccountInfo> Store::AccountByLogin(const std::string& login) {
    // The inner block releases readMutex_ before AccountById locks it again; std::mutex is not
    // recursive, so holding it across that call would deadlock.
    std::optional<int64_t> id;
    {
        std::lock_guard lock(readMutex_);
        Statement find(*this, reader_, "SELECT id FROM accounts WHERE login = ?1");
        find.Bind(1, login);
        if (find.Step()) id = find.Int(0);
    }
    if (!id) return std::nullopt;
    return AccountById(*id);
}

std::optional<int64_t> Store::AccountIdForKeyHash(const std::string& keyHash) {
    // Reads the database each time instead of the remembered accounts, and needs no join because
    // only the id is wanted.
    std::lock_guard lock(readMutex_);
    Statement find(*this, reader_, "SELECT account_id FROM account_keys WHERE key_hash = ?1");
    find.Bind(1, keyHash);
    if (!find.Step()) return std::nullopt;
    return find.Int(0);
}

void Store::AddKeyHash(int64_t accountId, const std::string& keyHash) {
    std::lock_guard lock(mutex_);
    Transaction tx(*this);
    {
        Statement insert(*this, db_, "INSERT INTO account_keys(key_hash, account_id, created_at) VALUES(?1, ?2, ?3)");
        // A key hash that already exists, or an account id that does not, violates a constraint,
        // so Step throws and nothing is kept.
        insert.Bind(1, keyHash).Bind(2, accountId).Bind(3, NowSeconds());
        insert.Step();
    }
    {
        // Runs after the insert, so the new key counts: with 20 keys stored, the insert makes 21,
        // the subquery keeps the newest 20 and one is deleted. rowid settles keys created in the
        // same second, later inserts counting as newer.
        Statement trim(*this, db_,
                       "DELETE FROM account_keys WHERE account_id = ?1 AND key_hash NOT IN ("
                       "SELECT key_hash FROM account_keys WHERE account_id = ?1 "
                       "ORDER BY created_at DESC, rowid DESC LIMIT ?2)");
        trim.Bind(1, accountId).Bind(2, int64_t{MaxKeysPerAccount});
        trim.Step();
    }
    tx.Commit();
}

int Store::RevokeKeys(const std::string& login) {
    std::lock_guard lock(mutex_);
    Transaction tx(*this);
    // For an unknown login the subquery yields NULL, which matches no row, so the result is 0 and
    // not an error.
    Statement revoke(*this, db_,
                     "DELETE FROM account_keys WHERE account_id = (SELECT id FROM accounts WHERE login = ?1)");
    revoke.Bind(1, login);
    revoke.Step();
    // Read while mutex_ is still held, since the count belongs to the connection and another
    // thread's write would replace it.
    int removed = sqlite3_changes(db_);
    tx.Commit();
    return removed;
}

void Store::PutUserRecord(int64_t accountId, const std::string& json) {
    std::lock_guard lock(mutex_);
    Transaction tx(*this);
    // account_id is the primary key, so an account has at most one record and a later write
    // replaces it whole. The text is stored as given, without being parsed.
    Statement upsert(*this, db_,
                     "INSERT INTO user_records(account_id, json, updated_at) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(account_id) DO UPDATE SET json = excluded.json, updated_at = excluded.updated_at");
    upsert.Bind(1, accountId).Bind(2, json).Bind(3, NowSeconds());
    upsert.Step();
    tx.Commit();
}

bool Store::DeleteUserRecord(int64_t accountId) {
    std::lock_guard lock(mutex_);
    Transaction tx(*this);
    Statement remove(*this, db_, "DELETE FROM user_records WHERE account_id = ?1");
    remove.Bind(1, accountId);
    remove.Step();
    bool removed = sqlite3_changes(db_) > 0;
    tx.Commit();
    return removed;
}

void Store::AddStatusReport(int64_t accountId, const StatusReportRow& report) {
    std::lock_guard lock(mutex_);
    Transaction tx(*this);
    // Each report adds a row, even when the item was reported before; nothing is merged or
    // replaced.
    Statement insert(*this, db_,
                     "INSERT INTO status_reports(account_id, item_id, first_flag, second_flag, value, received_at) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, accountId)
        .Bind(2, report.Id)
        .Bind(3, int64_t{report.FirstFlag ? 1 : 0})
        .Bind(4, int64_t{report.SecondFlag ? 1 : 0})
        .Bind(5, int64_t{report.Value})
        .Bind(6, NowSeconds());
    insert.Step();
    tx.Commit();
}

std::vector<StatusReportRow> Store::StatusReports(int64_t accountId) {
    std::lock_guard lock(readMutex_);
    // Ordering by id returns reports in the order they were stored, which received_at could not
    // guarantee within one second. An account without reports gives an empty list.
    Statement find(*this, reader_,
                   "SELECT item_id, first_flag, second_flag, value FROM status_reports "
                   "WHERE account_id = ?1 ORDER BY id");
    find.Bind(1, accountId);
    std::vector<StatusReportRow> rows;
    while (find.Step())
        rows.push_back({find.Text(0), find.Int(1) != 0, find.Int(2) != 0, static_cast<int32_t>(find.Int(3))});
    return rows;
}

} // namespace lh::server
