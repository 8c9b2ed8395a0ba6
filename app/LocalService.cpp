#include "app/LocalService.h"

#include <sodium.h>

#include <stdexcept>
#include <system_error>

#include "platform/prefs/Files.h"
#include "server/Service.h"

namespace lh::app {

namespace {
std::string RandomPassword() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    unsigned char bytes[18];
    randombytes_buf(bytes, sizeof bytes);
    char b64[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(b64, sizeof b64, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes, sizeof bytes);
    return b64;
}

std::filesystem::path FreshFolder() {
    auto folder = engine::Directory::CreateTemporary("lessonhub-run");
    if (!folder) throw std::runtime_error("cannot create a temporary folder for the local service");
    return *folder;
}
} // namespace

LocalService::LocalService(const std::filesystem::path& contentDir, std::vector<std::string> courses)
    : folder_(FreshFolder()), login_(ThrowawayLogin), password_(RandomPassword()) {
    server::ServiceOptions options;
    options.dbPath = folder_ / "service.db";
    options.contentDir = contentDir;
    options.log = [](std::string_view) {}; // the player's trace speaks for the run
    service_ = std::make_unique<server::Service>(options);
    if (!service_->AddAccount(login_, password_, false, courses))
        throw std::runtime_error("the throwaway account could not be made");
    service_->Start();
}

LocalService::~LocalService() {
    if (service_) service_->Stop();
    service_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    sodium_memzero(password_.data(), password_.size());
}

std::string LocalService::baseUrl() const { return service_->BaseUrl(); }

std::optional<std::string> LocalService::StoredUserRecord() const { return service_->StoredUserRecord(login_); }

} // namespace lh::app
