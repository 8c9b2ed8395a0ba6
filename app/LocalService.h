// The web service a default run talks to: the real local service, started in-process on
// 127.0.0.1 with a fresh temporary database and one throwaway account.
#pragma once

#include <filesystem>
#include <memory>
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

    std::string baseUrl() const;     // "http://127.0.0.1:PORT/"
    const std::string& login() const { return login_; }
    const std::string& password() const { return password_; } // random; never printed
    // The stored user record of the throwaway account, as the service holds it.
    std::optional<std::string> StoredUserRecord() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<server::Service> service_;
    std::string login_;
    std::string password_;
};

} // namespace lh::app
