/*
 * Loads the content catalog and opens, closes and reopens one tracked scene from it. LoadCatalog
 * compares the catalog with a hash file beside it, makes sure an id transform is installed and
 * stores the resulting Locator, which scene loading and the content index both use to look up
 * keys. A successful scene load records the scene, its handle and its key; closing clears the
 * first two and keeps the key, so that ReloadScene can open the same scene again. The id transform
 * chooses an address from the account key, the configuration and the id's ending.
 */
#include "core/AddressablesService.h"

#include "core/AppSettings.h"
#include "core/CoroutineRunner.h"
#include "core/GameSignals.h"
#include "lessons/ContentConfigCache.h"
#include "platform/content/ContentHash.h"
#include "platform/content/ContentSystem.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Files.h"
#include "platform/text/StringUtil.h"
#include "platform/text/Unicode.h"

namespace lh {

using engine::StringUtil;

namespace {

// "…/catalog.json" → "…/catalog.hash"; none for a remote address or another file kind.
std::optional<std::string> CompanionOf(const std::string& path) {
    if (StringUtil::StartsWith(path, "http://") || StringUtil::StartsWith(path, "https://")) return std::nullopt;
    if (!StringUtil::EndsWith(path, AddressablesService::CatalogIdSuffixA)) return std::nullopt;
    std::string local = StringUtil::StartsWith(path, "file://") ? path.substr(7) : path;
    return local.substr(0, local.size() - AddressablesService::CatalogIdSuffixA.size()) +
           std::string(AddressablesService::CatalogIdSuffixB);
}

// False (logged) when a hash file sits beside the catalog and the catalog's bytes do not match it.
bool MatchesCompanion(const std::string& path) {
    auto companion = CompanionOf(path);
    if (!companion || !engine::File::Exists(*companion)) return true;
    std::string local = StringUtil::StartsWith(path, "file://") ? path.substr(7) : path;
    auto hash = engine::File::ReadAllText(*companion);
    auto bytes = engine::File::ReadAllBytes(local);
    // A hash or catalog that cannot be read counts as a mismatch. Trimming lets the hash file end
    // in a newline.
    if (hash && bytes && engine::ContentHash::Matches(StringUtil::Trim(*hash), *bytes)) return true;
    engine::Debug::LogError(std::string(AddressablesService::CatalogHashMismatchLog) + path);
    return false;
}

} // namespace

void AddressablesService::InstallIdTransform() {
    // Read by TransformInternalId on later calls, so it is set before the transform is installed.
    Config = ContentConfigCache::Config();
    engine::ContentSystem::InternalIdTransformFunc = [](const engine::ResourceLocation& location) {
        return TransformInternalId(location);
    };
}

void AddressablesService::LoadCatalog(std::string pathOrUrl, engine::Action<> onDone) {
    CatalogLocation = pathOrUrl;
    engine::Debug::Log("Loading the content catalog: " + CatalogLocation);
    // Comes before the load so that ids resolved during it are already transformed; a function set
    // earlier is kept.
    if (!engine::ContentSystem::InternalIdTransformFunc) InstallIdTransform();
    if (!MatchesCompanion(pathOrUrl)) {
        // A failed load still calls back, as the content system's loads do.
        CoroutineRunner::RunNextFrame(std::move(onDone));
        return;
    }
    auto op = engine::ContentSystem::LoadContentCatalogAsync(std::move(pathOrUrl));
    // onDone runs after success and failure alike and is not told which. A failure leaves any
    // earlier Locator in place.
    op->OnCompleted([op, onDone](engine::AsyncOperation&) {
        if (op->status() == engine::AsyncOperationStatus::Succeeded && op->Result()) Locator = op->Result();
        else engine::Debug::LogError(std::string(CatalogLoadFailedLog) + op->error());
        if (onDone) onDone();
    });
}

// True means only that a load was started. When the key is unknown, onFailed has already run by
// the time false is returned.
bool AddressablesService::LoadSceneAdditive(std::string key, engine::Action<> onLoaded, engine::Action<> onFailed) {
    engine::ResourceLocator::Locations locations;
    if (!Locator || !Locator->Locate(key, engine::ResourceType::Scene, locations)) {
        engine::Debug::LogError(std::string(UnknownKeyLog) + key);
        if (onFailed) onFailed();
        return false;
    }
    // When a key has several scene locations, the first is used.
    auto op = engine::ContentSystem::LoadSceneAsync(locations.front(), engine::LoadSceneMode::Additive, true,
                                                    engine::ContentSystem::DefaultScenePriority);
    op->OnCompleted([op, key = std::move(key), onLoaded, onFailed](engine::AsyncOperation&) {
        OnSceneLoaded(op, key, onLoaded, onFailed);
    });
    return true;
}

void AddressablesService::OnSceneLoaded(const std::shared_ptr<engine::SceneLoadOperation>& op, const std::string& key,
                                        const engine::Action<>& onLoaded, const engine::Action<>& onFailed) {
    if (op->status() != engine::AsyncOperationStatus::Succeeded) {
        engine::Debug::LogError(std::string(SceneLoadFailedLog) + key);
        // Without a failure handler onLoaded is called instead, so a caller waiting on it still
        // continues; onLoaded alone is therefore no proof that the scene opened. The tracked scene
        // and key stay unchanged.
        if (onFailed) onFailed();
        else if (onLoaded) onLoaded();
        return;
    }
    // A second open replaces the tracked scene without closing the first; callers close first.
    CurrentScene = op->Result();
    currentHandle_ = op;
    CurrentKey = key;
    if (onLoaded) onLoaded();
}

void AddressablesService::UnloadScene(engine::Action<> onUnloaded) {
    // With nothing tracked, onUnloaded is not called; ReloadScene therefore checks CurrentScene
    // itself.
    if (!CurrentScene || !currentHandle_) {
        engine::Debug::LogError(NoContentSceneLog);
        return;
    }
    // Taken before CurrentScene is reset below, because the root objects are still needed after
    // the unload has been requested.
    engine::Scene scene = CurrentScene->scene();
    auto unload = engine::ContentSystem::UnloadSceneAsync(currentHandle_, true);
    unload->OnCompleted([onUnloaded](engine::AsyncOperation&) {
        if (onUnloaded) onUnloaded();
    });
    if (scene.IsValid())
        for (engine::GameObject* root : scene.GetRootGameObjects()) engine::Object::Destroy(root);
    // Cleared without waiting for the unload to complete, so a second call meanwhile only logs.
    // CurrentKey is kept for ReloadScene.
    CurrentScene.reset();
    currentHandle_.reset();
}

void AddressablesService::ReloadScene() {
    static const engine::Action<> raiseLoadMessage(&AddressablesService::RaiseLoadMessage);
    if (!CurrentScene) {
        // Right after a close there is nothing to close: open the last scene again at once.
        RaiseLoadMessage();
        return;
    }
    // The scene is opened again from the unload's completion, so the old one is closed first.
    UnloadScene(raiseLoadMessage);
}

void AddressablesService::RaiseLoadMessage() {
    if (CurrentKey.empty()) {
        engine::Debug::LogWarning(NoCurrentKeyLog);
        return;
    }
    // A copy, so that the message names the requested key whatever the load does to CurrentKey.
    std::string key = CurrentKey;
    LoadSceneAdditive(key, {});
    // Raised once the load has been requested, not when it is finished, and also when the request
    // was refused.
    GameSignals::Message->Raise(std::string(ContentSceneRestartPrefix) + key);
}

// The cases are tried in order and the first that applies decides. Without an account key the
// remote root is swapped for the local one; next comes a configured location; only then does the
// id's ending matter.
std::string AddressablesService::TransformInternalId(const engine::ResourceLocation& location) {
    const std::string& id = location.InternalId();
    const auto& accountKey = GetAccountKey();
    if (!accountKey) return StringUtil::Replace(id, GetRemoteRoot(), LocalRootReplacement);
    if (Config && Config->UseConfiguredLocation) return StringUtil::Replace(id, GetRemoteRoot(), Config->Location);

    // Writing M for the marker and K for the key, an id "a/bMK" becomes "a/b". Catalog and hash
    // ids have the same text removed wherever it occurs.
    const std::string keyed = std::string(AccountKeyMarker) + *accountKey;
    if (StringUtil::EndsWith(id, CatalogIdSuffixA) || StringUtil::EndsWith(id, CatalogIdSuffixB) ||
        StringUtil::EndsWith(id, keyed))
        return StringUtil::Replace(id, keyed, "");

    const std::string platformSegment = AppSettings::GetPlatformFolder() + std::string(AppSettings::CatalogPathJoiner);
    // The second test keeps the platform segment from being inserted twice. With folder F and
    // segment S, "…Fx" becomes "…FSx".
    if (StringUtil::EndsWith(id, BundleIdSuffix) &&
        !StringUtil::Contains(id, std::string(PlatformFolderMarker) + platformSegment)) {
        const std::string folder(AppSettings::RemoteContentFolder);
        return StringUtil::Replace(id, folder, folder + platformSegment);
    }
    return id;
}

// Runs entirely within the call: onDone is called before it returns, with an empty index when
// there is no catalog.
void AddressablesService::BuildContentIndex(engine::Action<const ContentIndex&> onDone) {
    ContentIndex index;
    if (!Locator) engine::Debug::LogWarning(NoCatalogLog);
    const std::vector<std::string> noKeys;
    for (const std::string& key : Locator ? Locator->Keys() : noKeys) {
        engine::ResourceLocator::Locations locations;
        if (!Locator->Locate(key, engine::ResourceType::Scene, locations)) continue;
        const std::string& text = locations.front()->ToString();
        if (!StringUtil::Contains(text, SceneFileMarker) || !StringUtil::Contains(text, AppSettings::CatalogPathJoiner))
            continue;
        // Lowercased for this test only, so the folder is excluded however its path is
        // capitalised.
        if (StringUtil::Contains(StringUtil::ToLowerInvariant(text), ExcludedFolderText)) continue;

        std::vector<std::string> parts = StringUtil::Split(text, '/');
        // Points into parts, which must stay alive until Add. The loop does not stop at a match,
        // so the usable folder nearest the file wins; the file name itself is ruled out by its
        // scene marker.
        const std::string* folder = nullptr;
        for (const std::string& part : parts)
            if (IsUsableKey(part)) folder = &part;
        if (!folder) continue; // a path without a usable folder lists nothing
        std::string sceneName = StringUtil::Replace(parts.back(), SceneFileMarker, "");
        // A scene may be reachable under other keys as well; only the key equal to its file name
        // is listed.
        if (key == sceneName) index.Add(*folder, std::move(sceneName));
    }
    if (onDone) onDone(index);
}

// Clears the content system's own state; the references held by this class are dropped in Reset.
void AddressablesService::ReleaseAll() {
    engine::ContentSystem::ClearCachedPropertyValues();
    engine::ContentSystem::ClearResourceLocators();
}

const std::optional<std::string>& AddressablesService::GetAccountKey() { return AppSettings::AccountKey(); }

std::string AddressablesService::GetRemoteRoot() {
    return AppSettings::ContentServerUrl + std::string(RemoteRootSuffix);
}

// Usable means starting with a capital: "Intro" passes, "intro" does not. The first character is
// decoded from UTF-8, so capitals outside ASCII such as "É" can count too.
bool AddressablesService::IsUsableKey(std::string_view segment) {
    if (segment.empty() || StringUtil::Contains(segment, SceneFileMarker)) return false;
    size_t at = 0;
    char32_t first = engine::Unicode::DecodeNext(segment, at);
    return (first >= U'A' && first <= U'Z') || engine::Unicode::IsUpper(first);
}

// Only drops references and stored text: it requests no unload, and the installed id transform
// stays in place.
void AddressablesService::Reset() {
    CurrentScene.reset();
    currentHandle_.reset();
    Locator.reset();
    CurrentKey.clear();
    Config.reset();
    CatalogLocation.clear();
}

} // namespace lh
