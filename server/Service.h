// The local web service: sign-in, account data, status reports, the server action and the content
// server's files over HTTP, runnable in-process on background threads.
#pragma once

#include "server/ContentFolder.h"
#include "server/Credentials.h"
#include "server/HttpServer.h"
#include "server/ServeLock.h"
#include "server/SignInThrottle.h"
#include "server/Store.h"
#include "server/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh::server {

using ServiceLog = std::function<void(std::string_view line)>;

struct ServiceOptions {
    std::filesystem::path dbPath;
    std::filesystem::path contentDir; // empty: no content is served
    std::string host = "127.0.0.1";
    int port = 0;                   // 0: an ephemeral port, reported by Start
    std::filesystem::path seedFile; // imported by Start when set
    int threads = 8;                // threads for the store's work; sign-ins have their own
    ServiceLog log;                 // empty: lines go to standard error
    // For a throwaway service only (random passwords that never leave the process, a database
    // that goes with it): the minimum hashing cost, and a database that is never synced.
    HashCost hashCost = HashCost::Interactive;
    bool durable = true;
    // Called on the request's thread once a user record is stored, before the answer is sent.
    std::function<void(int64_t accountId, std::string_view record)> userRecordSaved;
    int ioThreads = 2; // threads of the HTTP event loop
    // Sizes, deadlines and connection caps (maxConnections, maxConnectionsPerAddress).
    HttpLimits http;
    // Failed sign-ins allowed per (login, client address) and per client address in the window.
    int signInFailuresPerLogin = 5;
    int signInFailuresPerAddress = 20;
    std::chrono::milliseconds signInWindow{60000};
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
    // address cannot be bound ("port N is in use" when another server holds it) or another service
    // serves the same database file.
    int Start();
    // Stops accepting at once and closes connections still reading or idle; requests already read
    // are answered (within about a second), then the rest are closed.
    void Stop();

    bool Running() const { return http_ != nullptr; }
    int Port() const { return port_; }
    std::string BaseUrl() const;

    std::optional<std::string> StoredUserRecord(const std::string& login);
    std::vector<StatusReportRow> StatusReports(const std::string& login);
    int RevokeKeys(const std::string& login);
    Store& Storage() { return store_; }

private:
    void Handle(HttpRequest request, HttpReply reply);
    void Dispatch(const HttpRequest& req, HttpResponse& res);
    void HandleApi(std::string_view method, std::string_view route, const HttpRequest& req, HttpResponse& res);
    void HandleSignIn(const HttpRequest& req, HttpResponse& res);
    void HandleKeyed(std::string_view routeName, int64_t accountId, const HttpRequest& req, HttpResponse& res);
    void HandlePage(std::string_view method, std::string_view title, HttpResponse& res);
    void HandleContent(std::string_view method, std::string_view relativePath, const HttpRequest& req,
                       HttpResponse& res);
    std::string AccountResponseText(const std::string& accountKey, int64_t accountId);
    std::string AccountResponseText(const std::string& accountKey, const AccountInfo& account);
    void Log(std::string_view line);

    ServiceOptions options_;
    Store store_;
    ContentFolder content_;
    SignInThrottle throttle_;
    std::atomic<bool> stopping_{false};
    // Sign-ins hash on their own threads, so keyed requests never queue behind them.
    std::unique_ptr<WorkerPool> routeWorkers_;
    std::unique_ptr<WorkerPool> signInWorkers_;
    std::unique_ptr<ServeLock> serveLock_;
    std::unique_ptr<HttpServer> http_;
    int port_ = 0;
};

} // namespace lh::server
