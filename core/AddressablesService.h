// The app's only door to the content system: the catalog load, one additive content scene at a
// time (open, close, reload), the rewriting of remote addresses for the platform and the account,
// and the index of the catalog's scenes by folder for a content menu.
#pragma once

#include "core/ContentIndex.h"
#include "lessons/ContentConfig.h"
#include "platform/content/ContentOperation.h"
#include "platform/content/ResourceLocation.h"
#include "platform/content/ResourceLocator.h"
#include "platform/events/Action.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lh {

class AddressablesService {
public:
    // The content server keeps each platform's files under <ContentServerUrl>remote/<platform>/;
    // catalogs are built with bundle ids under <ContentServerUrl>remote/ and the platform folder is
    // put in when a bundle is fetched.
    static constexpr std::string_view RemoteRootSuffix = "remote/";
    static constexpr std::string_view CatalogIdSuffixA = ".json";
    static constexpr std::string_view CatalogIdSuffixB = ".hash";
    static constexpr std::string_view AccountKeyMarker = "?account=";
    static constexpr std::string_view BundleIdSuffix = ".bundle";
    static constexpr std::string_view PlatformFolderMarker = "/";
    static constexpr std::string_view LocalRootReplacement = "LocalContent/";
    static constexpr std::string_view SceneFileMarker = ".scene";
    static constexpr std::string_view ExcludedFolderText = "/wip/";
    static constexpr std::string_view ContentSceneRestartPrefix = "ContentSceneRestart:";
    static constexpr std::string_view NoContentSceneLog = "No content scene is open; there is nothing to close.";
    static constexpr std::string_view UnknownKeyLog = "The content catalog has no scene with the key: ";
    static constexpr std::string_view SceneLoadFailedLog = "The content scene could not be loaded: ";
    static constexpr std::string_view NoCurrentKeyLog =
        "No content scene was loaded before; there is nothing to reload.";
    static constexpr std::string_view NoCatalogLog = "No content catalog is loaded; the content index is empty.";
    static constexpr std::string_view CatalogHashMismatchLog =
        "The content catalog does not match its hash file; it was not loaded: ";
    static constexpr std::string_view CatalogLoadFailedLog = "The content catalog could not be loaded: ";

    // The open content scene; none when none is open.
    static inline std::optional<engine::SceneInstance> CurrentScene;
    // The loaded catalog (kept by ReleaseAll).
    static inline std::shared_ptr<engine::ResourceLocator> Locator;
    // The key of the last content scene whose load completed; kept after a close.
    static inline std::string CurrentKey;
    // Read once by InstallIdTransform; none when the resources hold no configuration.
    static inline std::shared_ptr<ContentConfig> Config;
    // The location of the last catalog handed to LoadCatalog.
    static inline std::string CatalogLocation;

    static void InstallIdTransform();
    // onDone runs when the load completes, whatever its outcome (a failed load keeps the old locator).
    // A local catalog with a hash file beside it (catalog.json / catalog.hash) must match it.
    static void LoadCatalog(std::string pathOrUrl, engine::Action<> onDone);
    // Opens the scene of `key` additively. False (and an error logged, and onFailed run) when the
    // catalog has no scene of that key. A load that fails later runs onFailed when given, else
    // onLoaded, as the content system calls back whatever the outcome; a failed scene is never
    // made current.
    static bool LoadSceneAdditive(std::string key, engine::Action<> onLoaded, engine::Action<> onFailed = {});
    static void UnloadScene(engine::Action<> onUnloaded);
    // Closes the open scene and opens CurrentKey again with the restart message; with none open it
    // opens CurrentKey at once.
    static void ReloadScene();
    static void RaiseLoadMessage();
    static std::string TransformInternalId(const engine::ResourceLocation& location);
    static void BuildContentIndex(engine::Action<const ContentIndex&> onDone);
    static void ReleaseAll();
    static const std::optional<std::string>& GetAccountKey();
    static std::string GetRemoteRoot();
    static bool IsUsableKey(std::string_view segment);

    // Everything back to its start (tests and the in-app restart's fresh state).
    static void Reset();
    static inline engine::ResetWithRuntime runtimeReset_{Reset};

private:
    static void OnSceneLoaded(const std::shared_ptr<engine::SceneLoadOperation>& op, const std::string& key,
                              const engine::Action<>& onLoaded, const engine::Action<>& onFailed);

    static inline std::shared_ptr<engine::SceneLoadOperation> currentHandle_;
};

} // namespace lh
