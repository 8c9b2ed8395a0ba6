/*
 * Runs the real service inside the process for the length of one object's life, with its database
 * in a temporary folder. The constructor makes the folder and password, adds the account, notes
 * its id and only then starts the service. Saves arrive through a callback that leaves the newest
 * record in a slot guarded by a mutex, from which the player collects it.
 */
#include "app/LocalService.h"

#include <sodium.h>

#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/TemporaryFolders.h"
#include "platform/prefs/Files.h"
#include "server/Service.h"

namespace lh::app {

namespace {
// The 18 random bytes become 24 characters, since base64 turns every 3 bytes into 4. sodium_init
// returns 1 when the library is already running, so only a negative result is a failure.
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
    TemporaryFolders::Add(*folder);
    return *folder;
}
} // namespace

LocalService::LocalService(const std::filesystem::path& contentDir, std::vector<std::string> courses)
    : folder_(FreshFolder()), login_(ThrowawayLogin), password_(RandomPassword()) {
    try {
        server::ServiceOptions options;
        options.dbPath = folder_ / "service.db";
        options.contentDir = contentDir;
        options.log = [](std::string_view) {}; // the player's trace speaks for the run
        options.hashCost = server::HashCost::Minimum;
        options.durable = false; // the database goes with the run
        options.userRecordSaved = [this](int64_t accountId, std::string_view record) {
            // The id is -1 until the account has been looked up. A later save replaces a record
            // that nobody has taken yet.
            if (accountId != accountId_) return;
            std::lock_guard lock(savedMutex_);
            saved_ = std::string(record);
        };
        service_ = std::make_unique<server::Service>(options);
        if (!service_->AddAccount(login_, password_, false, courses))
            throw std::runtime_error("the throwaway account could not be made");
        auto account = service_->Storage().AccountByLogin(login_);
        if (!account) throw std::runtime_error("the throwaway account is not in the database");
        accountId_ = account->Id;
        service_->Start();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the clean-up is repeated here. The
        // service goes first because its database lies in the folder.
        service_.reset();
        TemporaryFolders::Remove(folder_);
        throw;
    }
}

LocalService::~LocalService() {
    if (service_) service_->Stop();
    service_.reset();
    TemporaryFolders::Remove(folder_);
    sodium_memzero(password_.data(), password_.size());
}

std::string LocalService::baseUrl() const { return service_->BaseUrl(); }

std::optional<std::string> LocalService::StoredUserRecord() const { return service_->StoredUserRecord(login_); }

std::optional<std::string> LocalService::TakeSavedRecord() {
    std::lock_guard lock(savedMutex_);
    // Reading and clearing happen under one lock, so a save landing between them cannot be lost.
    return std::exchange(saved_, std::nullopt);
}

} // namespace lh::app
