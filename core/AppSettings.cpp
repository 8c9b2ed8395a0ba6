/*
 * Holds the session's settings and sign-in state, and runs the start-up chain that loads the
 * content catalog and then the account data. Awake fills the shared static state from the
 * preferences, the credential store and the record database, so it has to run before Initialize or
 * the account requests. The account key steers much of the rest: it decides whether the catalog is
 * read from disk or fetched, goes into the account URLs, and is masked in the log. Scene arrivals
 * and game messages both lead to a save of the user record on the next frame.
 */
#include "core/AppSettings.h"

#include "core/AddressablesService.h"
#include "core/CoroutineRunner.h"
#include "core/GameSignals.h"
#include "core/JsonBody.h"
#include "core/RecordDatabase.h"
#include "core/SceneTransitionHub.h"
#include "core/ServicePaths.h"
#include "core/UserDataLoader.h"
#include "lessons/ContentConfigCache.h"
#include "lessons/UserDataStore.h"
#include "platform/content/ContentHash.h"
#include "platform/log/Debug.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/Files.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Application.h"
#include "platform/text/StringUtil.h"

namespace lh {

namespace {

// The message text is dropped: whatever the message says, it only triggers a save.
void SaveOnMessageHandler(std::string) { AppSettings::SaveProgressNextFrame(); }

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    // An empty search text would be found at every position, and the loop would never end.
    if (what.empty()) return text;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again: "a" to "aa" in "a" gives "aa", then searches from index 2 and stops.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

void AppSettings::SetSavedInt(int32_t value) {
    savedInt_ = value;
    engine::PlayerPrefs::SetInt(SavedIntPrefKey, value);
}

void AppSettings::SetAccountKey(std::optional<std::string> key) {
    // The mask goes in before the key is held, so a line logged while the key is being stored is
    // already masked.
    InstallKeyMask();
    accountKey_ = std::move(key);
    // The store holds no empty value: none and "" both leave nothing behind on disk.
    if (accountKey_ && !accountKey_->empty()) engine::CredentialStore::Set(AccountKeyPrefKey, *accountKey_);
    else engine::CredentialStore::Delete(AccountKeyPrefKey);
}

void AppSettings::InstallKeyMask() {
    // Zero means no filter is installed; the check keeps repeated calls from Awake and
    // SetAccountKey down to one filter.
    if (keyMaskFilter_ != 0) return;
    keyMaskFilter_ = engine::Debug::AddFilter([](std::string line) {
        // The key is read anew for each line, so a changed key is masked without installing the
        // filter again.
        const auto& key = accountKey_;
        if (!key || key->empty()) return line;
        line = ReplaceAll(std::move(line), *key, KeyMask);
        // A key with reserved characters looks different inside a URL, so its escaped form needs a
        // pass of its own.
        return ReplaceAll(std::move(line), engine::WebRequest::EscapeURL(*key), KeyMask);
    });
}

void AppSettings::RemoveKeyMask() {
    if (keyMaskFilter_ != 0) engine::Debug::RemoveFilter(keyMaskFilter_);
    // Back to zero, so that a later InstallKeyMask adds a filter again.
    keyMaskFilter_ = 0;
}

void AppSettings::Awake() {
    InstallKeyMask();
    // The first instance stays across scene loads and reads the stored values, with -1 for an
    // integer never saved. A later one destroys its own object and leaves those values alone, but
    // still runs the lines below.
    if (!Instance) {
        Instance = this;
        engine::Object::DontDestroyOnLoad(gameObject());
        savedInt_ = engine::PlayerPrefs::GetInt(SavedIntPrefKey, -1);
        accountKey_ = engine::CredentialStore::Get(AccountKeyPrefKey);
    } else {
        engine::Object::Destroy(gameObject());
    }
    EnvironmentKey = DefaultEnvironmentKey;
    // With an empty environment key, WebBaseUrl keeps the value it already had.
    if (!EnvironmentKey.empty()) WebBaseUrl = RecordDatabase::GetText(EnvironmentKey);
    engine::Debug::Log(std::string(WebBaseUrlLogPrefix) + WebBaseUrl);
    // The client must exist before anything uses it; the sign-in hooks it in its own Awake.
    if (!Api) Api = CreateApiClient();
}

void AppSettings::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the instance that stays.
    if (Instance.get() == this) Instance = nullptr;
}

std::string AppSettings::BaseUrl() { return WebBaseUrl + std::string(ServicePaths::ApiPathPrefix); }

void AppSettings::Initialize(engine::Action<> onReady) {
    // The save hooks are registered before the Ready check, so they are also set up when the
    // loading is skipped. Being static, the two actions are the same objects on every call.
    static const engine::Action<std::string> saveOnMessage(&SaveOnMessageHandler);
    static const engine::Action<> hookSaveOnSceneArrival(&AppSettings::HookSaveOnSceneArrival);
    GameSignals::Message->AddListener(saveOnMessage);
    SceneTransitionHub::HubReady.Add(hookSaveOnSceneArrival);

    if (Ready) {
        if (onReady) onReady();
        return;
    }
    LoadContentCatalog(engine::Action<>::Bound(this, [this, onReady] { UserDataLoader::Load(this, onReady); }));
}

void AppSettings::HookSaveOnSceneArrival() {
    SceneTransitionHub::SceneArrived.Add(engine::Action<>([] { SaveProgressNextFrame(); }));
}

void AppSettings::LoadContentCatalog(engine::Action<> onDone) {
    const std::string root = engine::Application::persistentDataPath();
    std::string catalogPath = root + std::string(CatalogFileName);
    std::string companionPath = root + std::string(CatalogCompanionFileName);

    // With no key held, the catalog already in the data folder is used and nothing is downloaded
    // here. An empty key counts as held and goes on to the steps below.
    if (!accountKey_) {
        AddressablesService::LoadCatalog(catalogPath, std::move(onDone));
        return;
    }
    const std::string platformFolder = GetPlatformFolder();
    auto config = ContentConfigCache::Config();
    // A configured location takes the place of the content server, and its catalog is loaded
    // directly without a copy in the data folder. On Android a Location of "X" gives
    // "X/android/catalog.json".
    if (config && config->UseConfiguredLocation) {
        AddressablesService::LoadCatalog(config->Location + std::string(CatalogPathJoiner) + platformFolder +
                                             std::string(CatalogFileName),
                                         std::move(onDone));
        return;
    }

    // No slash is added at the end because both file names begin with one: "remote/android"
    // becomes "remote/android/catalog.json".
    const std::string prefix = ContentServerUrl + std::string(RemoteContentFolder) + platformFolder;
    // Both callbacks share this record and keep it alive until the later one has run.
    auto download = std::make_shared<CatalogDownload>();
    Api->Download(prefix + std::string(CatalogFileName), {},
                  [download, catalogPath, companionPath, onDone](const std::vector<uint8_t>& bytes) {
                      download->Catalog = bytes;
                      OnCatalogPart(download, catalogPath, companionPath, onDone);
                  });
    Api->Download(prefix + std::string(CatalogCompanionFileName), {},
                  [download, catalogPath, companionPath, onDone](const std::vector<uint8_t>& bytes) {
                      download->Companion = bytes;
                      OnCatalogPart(download, catalogPath, companionPath, onDone);
                  });
}

void AppSettings::OnCatalogPart(const std::shared_ptr<CatalogDownload>& download, std::string catalogPath,
                                std::string companionPath, engine::Action<> onDone) {
    // The two downloads may finish in either order: the first finds the other part unset and
    // returns, the second carries on. An empty body still counts as arrived, since only the
    // optional is tested.
    if (!download->Catalog || !download->Companion) return;
    // A catalog that does not match its hash is a damaged or mixed download: it never replaces the
    // copies on disk, and the load fails (calling back, as every catalog load does).
    const std::string hash = engine::StringUtil::Trim(JsonBody::FromUtf8Bytes(*download->Companion));
    // The hash text was trimmed above, so a line break at the end of the hash file does not cause
    // a mismatch.
    if (!engine::ContentHash::Matches(hash, *download->Catalog)) {
        engine::Debug::LogError(std::string(AddressablesService::CatalogHashMismatchLog) + catalogPath);
        CoroutineRunner::RunNextFrame(std::move(onDone));
        return;
    }
    // A catalog whose companion could not be written would be a mixed pair: load neither.
    if (!engine::File::WriteAllBytes(catalogPath, *download->Catalog) ||
        !engine::File::WriteAllBytes(companionPath, *download->Companion)) {
        engine::Debug::LogError(CatalogWriteFailedLog);
        CatalogSaveFailed.Raise();
        return;
    }
    // Both files are on disk by now, which matters because LoadCatalog checks a local catalog
    // against the hash file beside it.
    AddressablesService::LoadCatalog(std::move(catalogPath), std::move(onDone));
}

void AppSettings::FetchAccountData(WebApiClient::BytesCallback onLoaded) {
    if (!Api) Api = CreateApiClient();
    auto url = Api->BuildAccountUrl(ServicePaths::AccountDataPath, accountKey_);
    // Without a URL no request is sent and onLoaded is not called; PostAccountData treats onDone
    // the same way.
    if (!url) return;
    Api->Download(*url, {}, std::move(onLoaded));
}

void AppSettings::PostAccountData(std::vector<uint8_t> body, WebApiClient::BytesCallback onDone) {
    if (!Api) Api = CreateApiClient();
    auto url = Api->BuildAccountUrl(ServicePaths::AccountDataPath, accountKey_);
    if (!url) return;
    Api->UpdateJson(*url, std::move(body), {}, std::move(onDone));
}

void AppSettings::SaveProgressNextFrame() {
    // Waiting a frame keeps the save out of the message or scene event that asked for it.
    CoroutineRunner::RunNextFrame(engine::Action<>(&UserDataStore::SaveProgress));
}

// Code that copied the earlier shared pointer goes on using that client; only later reads of Api
// see the new one.
void AppSettings::ResetApiClient() { Api = WebApiClient::Create(); }

std::shared_ptr<WebApiClient> AppSettings::CreateApiClient() {
    ResetApiClient();
    return Api;
}

std::string AppSettings::GetPlatformFolder() {
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::OSXPlayer: return std::string(PlatformFolderMac);
    case engine::RuntimePlatform::IPhonePlayer: return std::string(PlatformFolderIos);
    case engine::RuntimePlatform::Android: return std::string(PlatformFolderAndroid);
    // Every platform not named above, desktop or otherwise, gets the Windows folder.
    default: return std::string(PlatformFolderDefault);
    }
}

} // namespace lh
