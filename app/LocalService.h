// The web service a default run talks to: the real local service, started in-process on
// 127.0.0.1 with a fresh temporary database and one throwaway account. That account's random
// password never leaves the process, so its hash (and the dummy's) takes libsodium's minimum cost.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lh::server {
class Service;
}

namespace lh::app {

class LocalService {
public:
    static constexpr const char* ThrowawayLogin = "learner@lessonhub.local";

    // Starts the service serving `contentDir`; throws std::runtime_error when it cannot.
    explicit LocalService(const std::filesystem::path& contentDir, std::vector<std::string> courses = {});
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    std::string baseUrl() const; // "http://127.0.0.1:PORT/"
    const std::string& login() const { return login_; }
    const std::string& password() const { return password_; } // random; never printed
    // The stored user record of the throwaway account, as the service holds it.
    std::optional<std::string> StoredUserRecord() const;
    // The record the service last stored for the account, once per save (none when no save came
    // since the last call): the service says so itself, nothing is read back.
    std::optional<std::string> TakeSavedRecord();

private:
    std::filesystem::path folder_;
    std::unique_ptr<server::Service> service_;
    std::string login_;
    std::string password_;
    std::atomic<int64_t> accountId_{-1};
    std::mutex savedMutex_;
    std::optional<std::string> saved_;
};

} // namespace lh::app
