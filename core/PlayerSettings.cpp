#include "core/PlayerSettings.h"

#include "core/AppSettings.h"
#include "core/RecordDatabase.h"
#include "lessons/ContentConfigCache.h"
#include "platform/log/Debug.h"
#include "platform/net/WebRequest.h"
#include "platform/object/Resources.h"

#include <cstdlib>

namespace lh {

namespace {

std::optional<std::string> Variable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

} // namespace

bool PlayerSettings::IsAcceptedAddress(std::string_view url) {
    if (url.empty() || url.back() != '/') return false;
    if (url.starts_with("https://")) return true;
    return url.starts_with("http://") && engine::WebRequest::IsLoopbackUrl(url);
}

std::optional<std::string> PlayerSettings::ReadAddress(std::string_view variable) {
    auto value = Variable(variable);
    if (!value) return std::nullopt;
    if (!IsAcceptedAddress(*value)) {
        // Never the default instead: the learner's login would go to a service nobody named.
        engine::Debug::LogError(std::string(InsecureAddressLog) + *value);
        return std::string(RefusedAddress);
    }
    return value;
}

void PlayerSettings::Apply() {
    const std::string environment = Variable(EnvironmentVariable).value_or(std::string(LocalEnvironmentKey));
    AppSettings::DefaultEnvironmentKey = environment;
    AppSettings::ContentServerUrl = ReadAddress(ContentUrlVariable).value_or(std::string(LocalContentUrl));

    // The player fetches its catalog from the content server unless a build configures otherwise.
    if (!engine::Resources::Load<ContentConfig>(ContentConfigCache::ContentConfigPath))
        engine::Resources::Register(std::string(ContentConfigCache::ContentConfigPath),
                                    std::make_shared<ContentConfig>("Content"));

    // A table the build provides stands, unless the environment names the service: then this
    // start's address wins over one left by an earlier start in the same process.
    const bool addressGiven = Variable(WebBaseUrlVariable).has_value();
    if (!addressGiven && engine::Resources::Load<RecordDatabase>(RecordDatabase::RecordDatabasePath)) return;
    auto table = std::make_shared<RecordDatabase>("Environments");
    RecordEntry row;
    row.Title = environment;
    row.Key = environment;
    row.Text = ReadAddress(WebBaseUrlVariable).value_or(std::string(LocalWebBaseUrl));
    table->Entries.push_back(std::move(row));
    engine::Resources::Register(std::string(RecordDatabase::RecordDatabasePath), table);
    RecordDatabase::ClearCache();
}

} // namespace lh
