// The local web service: sign-in, account data, status reports, the server action and the content
// server's files over HTTP, runnable in-process on background threads.
#pragma once

#include "server/ContentFolder.h"
#include "server/Credentials.h"
#include "server/Store.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace lh::server {

using ServiceLog = std::function<void(std::string_view line)>;

struct ServiceOptions {
    std::filesystem::path dbPath;
    std::filesystem::path contentDir; // empty: no content is served
    std::string host = "127.0.0.1";
    int port = 0;                     // 0: an ephemeral port, reported by Start
    std::filesystem::path seedFile;   // imported by Start when set
    int threads = 8;
    ServiceLog log;                   // empty: lines go to standard error
    // For a throwaway service only (random passwords that never leave the process, a database
    // that goes with it): the minimum hashing cost, and a database that is never synced.
    HashCost hashCost = HashCost::Interactive;
    bool durable = true;
    // Called on the request's thread once a user record is stored, before the answer is sent.
    std::function<void(int64_t accountId, std::string_view record)> userRecordSaved;
};

class Service {
public:
    // Opens (or creates) the database; throws StoreError when it cannot.
    explicit Service(ServiceOptions options);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // False when the login is taken; throws std::invalid_argument for an empty or unprintable
    // login or an empty password.
    bool AddAccount(const std::string& login, std::string_view password, bool fullAccess = false,
                    const std::vector<std::string>& courses = {}, const std::string& info = {});

    // Adds every account of a seed file whose login is not taken yet; returns how many were added.
    // Throws std::runtime_error, naming the entry, for a file that is not a valid seed list.
    int ImportSeed(const std::filesystem::path& seedFile);

    // Binds, serves on background threads and returns the port; throws std::runtime_error when the
    // address cannot be bound.
    int Start();
    // Waits for requests in progress; an idle kept-alive connection holds it for at most a second.
    void Stop();

    bool Running() const { return listener_.joinable(); }
    int Port() const { return port_; }
    std::string BaseUrl() const;

    std::optional<std::string> StoredUserRecord(const std::string& login);
    std::vector<StatusReportRow> StatusReports(const std::string& login);
    int RevokeKeys(const std::string& login);
    Store& Storage() { return store_; }

private:
    void Configure(httplib::Server& server);
    void Dispatch(const httplib::Request& req, httplib::Response& res);
    void HandleApi(std::string_view method, std::string_view route, const httplib::Request& req,
                   httplib::Response& res);
    void HandleSignIn(const httplib::Request& req, httplib::Response& res);
    void HandleKeyed(std::string_view routeName, std::string_view method, int64_t accountId,
                     const std::string& accountKey, const httplib::Request& req, httplib::Response& res);
    void HandlePage(std::string_view method, std::string_view title, httplib::Response& res);
    void HandleContent(std::string_view method, std::string_view relativePath, httplib::Response& res);
    std::string AccountResponseText(const std::string& accountKey, int64_t accountId);
    void Log(std::string_view line);

    ServiceOptions options_;
    Store store_;
    ContentFolder content_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    std::atomic<bool> listenerDone_{false};
    int port_ = 0;
};

} // namespace lh::server
