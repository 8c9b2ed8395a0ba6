// The persistent settings and sign-in state: the web service root, the account key and one saved
// integer kept across runs, the shared web client, the start-up chain after sign-in (content
// catalog, then account data) and the automatic save of the user record.
#pragma once

#include "core/WebApiClient.h"
#include "platform/events/Action.h"
#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class AppSettings : public engine::MonoBehaviour {
public:
    static constexpr std::string_view SavedIntPrefKey = "lessonhub.saved-int";
    static constexpr std::string_view AccountKeyPrefKey = "lessonhub.account-key";
    static constexpr std::string_view RemoteContentFolder = "remote/";
    static constexpr std::string_view CatalogFileName = "/catalog.json";
    static constexpr std::string_view CatalogCompanionFileName = "/catalog.hash";
    static constexpr std::string_view CatalogPathJoiner = "/";
    static constexpr std::string_view PlatformFolderMac = "mac";
    static constexpr std::string_view PlatformFolderIos = "ios";
    static constexpr std::string_view PlatformFolderAndroid = "android";
    static constexpr std::string_view PlatformFolderDefault = "windows";
    static constexpr std::string_view KeyMask = "***";
    static constexpr std::string_view WebBaseUrlLogPrefix = "Web service: ";
    static constexpr std::string_view CatalogWriteFailedLog = "The downloaded content catalog could not be saved.";

    // Set once by the player's settings before the first scene.
    static inline std::string DefaultEnvironmentKey = "local";
    static inline engine::ResetWithRuntime defaultEnvironmentKeyReset_{DefaultEnvironmentKey};
    static inline std::string ContentServerUrl = "http://127.0.0.1:8080/content/";
    static inline engine::ResetWithRuntime contentServerUrlReset_{ContentServerUrl};

    static inline std::string WebBaseUrl;
    static inline engine::ResetWithRuntime webBaseUrlReset_{WebBaseUrl};
    static inline std::string EnvironmentKey;
    static inline engine::ResetWithRuntime environmentKeyReset_{EnvironmentKey};
    static int32_t SavedInt() { return savedInt_; }
    static void SetSavedInt(int32_t value);
    // None when no learner's key is held; an empty key counts as held. A credential: it is kept
    // only in the protected store and masked in every log line.
    static const std::optional<std::string>& AccountKey() { return accountKey_; }
    static void SetAccountKey(std::optional<std::string> key);
    static inline bool FullAccess = false;
    static inline engine::ResetWithRuntime fullAccessReset_{FullAccess};
    static inline engine::Ref<AppSettings> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};
    static inline std::shared_ptr<WebApiClient> Api;
    static inline engine::ResetWithRuntime apiReset_{Api};
    // The downloaded catalog could not be saved: the start-up chain stops there, and whoever waits
    // on it (the sign-in) must say so rather than wait for good.
    static inline engine::Event<> CatalogSaveFailed;
    static inline engine::ResetWithRuntime catalogSaveFailedReset_{[] { CatalogSaveFailed.Clear(); }};

    bool Ready = false;

    void Awake() override;
    void OnDestroy() override;

    static std::string BaseUrl();

    void Initialize(engine::Action<> onReady);
    void LoadContentCatalog(engine::Action<> onDone);
    static void FetchAccountData(WebApiClient::BytesCallback onLoaded);
    static void PostAccountData(std::vector<uint8_t> body, WebApiClient::BytesCallback onDone);
    static void SaveProgressNextFrame();
    static void ResetApiClient();
    static std::shared_ptr<WebApiClient> CreateApiClient();
    static std::string GetPlatformFolder();

    // The one log filter that masks the current account key (raw and escaped) in every line.
    static void InstallKeyMask();
    static void RemoveKeyMask();

private:
    struct CatalogDownload {
        std::optional<std::vector<uint8_t>> Catalog;
        std::optional<std::vector<uint8_t>> Companion;
    };
    static void OnCatalogPart(const std::shared_ptr<CatalogDownload>& download, std::string catalogPath,
                              std::string companionPath, engine::Action<> onDone);
    static void HookSaveOnSceneArrival();

    static inline int32_t savedInt_ = -1;
    static inline engine::ResetWithRuntime savedIntReset_{savedInt_};
    static inline std::optional<std::string> accountKey_;
    static inline engine::ResetWithRuntime accountKeyReset_{accountKey_};
    static inline int keyMaskFilter_ = 0;
    static inline engine::ResetWithRuntime keyMaskReset_{[] { RemoveKeyMask(); }};
};

} // namespace lh
