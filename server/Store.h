// The web service's storage: one SQLite file with the accounts, their key hashes, the stored user
// records and the status reports.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lh::server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct NewAccount {
    std::string Login;
    std::string PasswordHash;
    bool FullAccess = false;
    std::vector<std::string> Courses;
    std::string Info;
};

struct AccountInfo {
    int64_t Id = 0;
    std::string Login;
    bool FullAccess = false;
    std::string CoursesJson = "[]";
    std::string Info;
    std::optional<std::string> UserRecord;
};

struct StatusReportRow {
    std::string Id;
    bool FirstFlag = false;
    bool SecondFlag = false;
    int32_t Value = 0;
};

// Writes go through one connection behind one mutex: requests are short, SQLite serialises writers
// anyway, and a single writer at a time is what makes "the last complete write wins" hold without
// retries. Reads use a second connection, so they never wait behind a commit's sync; in WAL mode
// they see every commit that has returned. Statements are prepared once per connection.
class Store {
public:
    // Keys kept per account; the oldest are dropped when a sign-in issues one more.
    static constexpr int MaxKeysPerAccount = 20;
    static constexpr int BusyTimeoutMs = 5000;

    // Not durable: SQLite never syncs, for a throwaway database that goes with its process. A
    // database file (or its journal files) that others may read is tightened to 0600, with a line
    // to `warn`.
    explicit Store(const std::filesystem::path& dbFile, bool durable = true,
                   std::function<void(std::string_view)> warn = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // False when the login is taken.
    bool AddAccount(const NewAccount& account);

    // The account id and password hash for a login.
    std::optional<std::pair<int64_t, std::string>> PasswordHashFor(const std::string& login);

    std::optional<AccountInfo> AccountById(int64_t accountId);
    std::optional<AccountInfo> AccountByLogin(const std::string& login);
    std::optional<int64_t> AccountIdForKeyHash(const std::string& keyHash);
    // The account a key hash belongs to, read in one statement (the keyed GET's whole lookup).
    std::optional<AccountInfo> AccountByKeyHash(const std::string& keyHash);

    void AddKeyHash(int64_t accountId, const std::string& keyHash);
    // Every key of the login stops working; returns how many there were.
    int RevokeKeys(const std::string& login);

    void PutUserRecord(int64_t accountId, const std::string& json);
    bool DeleteUserRecord(int64_t accountId);
    void AddStatusReport(int64_t accountId, const StatusReportRow& report);
    std::vector<StatusReportRow> StatusReports(int64_t accountId);

private:
    class Statement;
    class Transaction;

    void Execute(const char* sql);
    std::optional<AccountInfo> ReadAccountByKeyHash(const std::string& keyHash);
    void CreateSchema();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    sqlite3* reader_ = nullptr;
    std::mutex readMutex_;
    std::unordered_map<const char*, sqlite3_stmt*> preparedWrites_;
    std::unordered_map<const char*, sqlite3_stmt*> preparedReads_;

    // Keyed reads are answered from memory until the next write of this process; one service owns
    // its database file (the lock beside it), so no other writer can change what is remembered.
    struct RememberedAccount {
        uint64_t generation = 0;
        AccountInfo account;
    };
    static constexpr size_t MaxRemembered = 4096;
    std::atomic<uint64_t> generation_{1};
    std::mutex rememberedMutex_;
    std::unordered_map<std::string, RememberedAccount> remembered_;
};

} // namespace lh::server
