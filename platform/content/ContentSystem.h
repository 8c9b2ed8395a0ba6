// The content system: content catalogs loaded into resource locators, and content scenes loaded
// additively from bundles on the content server. A bundle is downloaded through its transformed
// address once, kept under the persistent data folder, and checked against the catalog's hash
// before its scene is built by the builder registered for that scene (ContentSceneRegistry).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentOperation.h"
#include "platform/content/ResourceLocation.h"
#include "platform/content/ResourceLocator.h"
#include "platform/scene/SceneManager.h"

namespace engine {

class ContentSystem {
public:
    // The persistent object that steps the content system's operations every frame; an in-app
    // restart keeps the root of this name.
    static constexpr std::string_view CallbackObjectName = "ContentSystemCallbacks";
    // Below Application::persistentDataPath().
    static constexpr std::string_view CacheFolderName = "ContentCache";
    static constexpr int DefaultScenePriority = 100;

    // Rewrites a location's internal id just before it is used (catalog and bundle addresses).
    static inline std::function<std::string(const ResourceLocation&)> InternalIdTransformFunc;
    // An exception from the function is logged and the id is used untransformed.
    static std::string TransformInternalId(const ResourceLocation& location);

    // Values for "{Name}" placeholders in catalog ids. A value is read once and cached until
    // ClearCachedPropertyValues, as the engine caches its runtime properties.
    static void SetRuntimeProperty(std::string name, std::string value);
    static void ClearCachedPropertyValues();
    using PropertyDefaults = std::map<std::string, std::string, std::less<>>;
    // A name with neither a property nor a default stays as written, braces included.
    static std::string EvaluateString(std::string_view text, const PropertyDefaults& defaults = {});

    // From a file path (a "file://" URL or a plain path) or an http(s) URL; the address is
    // transformed first. On success the locator is added to ResourceLocators().
    // A missing file, a failed download or text that is not a catalog fails the operation (error log).
    static std::shared_ptr<CatalogLoadOperation> LoadContentCatalogAsync(std::string pathOrUrl);

    // Valid until the next add, remove or clear.
    static const std::vector<std::shared_ptr<ResourceLocator>>& ResourceLocators();
    // Null is ignored; a locator added twice is searched twice.
    static void AddResourceLocator(std::shared_ptr<ResourceLocator> locator);
    static void RemoveResourceLocator(const std::shared_ptr<ResourceLocator>& locator);
    static void ClearResourceLocators();
    // Across every locator, in the order they were added.
    // `out` is cleared first.
    static bool Locate(std::string_view key, ResourceType type, ResourceLocator::Locations& out);

    // By a key of the loaded catalogs (the first scene location found) or by a location. An
    // unknown key, a location without a bundle or builder, a failed download and a hash that
    // does not match all fail the operation with a log line; no part of the scene is made.
    // The builder runs at a frame's scene step; one that throws is logged, fails the operation and
    // leaves no object. Without activateOnLoad the operation succeeds when the scene waits at 0.9.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view key,
                                                              LoadSceneMode mode = LoadSceneMode::Additive,
                                                              bool activateOnLoad = true,
                                                              int priority = DefaultScenePriority);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::shared_ptr<const ResourceLocation> location,
                                                              LoadSceneMode mode = LoadSceneMode::Additive,
                                                              bool activateOnLoad = true,
                                                              int priority = DefaultScenePriority);
    // The scene is unloaded (its objects destroyed) at the frame's scene step; the load handle is
    // released when the unload completes, when asked.
    // A released, failed or already unloaded handle fails the operation (error log) in a later frame.
    static std::shared_ptr<ContentOperation> UnloadSceneAsync(const std::shared_ptr<SceneLoadOperation>& handle,
                                                              bool autoReleaseHandle = true);
    // Counts a release (the handle reads invalid from then on); releasing an invalid handle logs an
    // error and counts nothing.
    static void Release(const std::shared_ptr<ContentOperation>& handle);

    // Made when missing.
    static std::string CacheFolder();
    // How many bundle downloads were started (for tests and diagnostics).
    static int DownloadCount();

    // Called every frame by the callback object; runs the work deferred from earlier frames. Also
    // frees finished downloads, outside their own completion callbacks.
    static void Tick();
    // Also run by Runtime::Reset: destroys the callback object and forgets locators, properties,
    // scene builders and downloads in flight (their operations never complete).
    static void ResetForTests();
};

} // namespace engine
