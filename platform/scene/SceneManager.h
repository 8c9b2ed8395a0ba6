// Loading and unloading scenes. Loads complete at the frame's scene step (after the deferred
// destroys); async operations advance one step per frame, one operation at a time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    // Completes at this frame's scene step (a logged error when the scene is not in the build
    // list); the current scene's objects live until then.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (and a logged error) when the scene is not in the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // A scene that is not in the build list, made by `builder` (content scenes). Queued and stepped
    // like LoadSceneAsync; the builder gets the new scene. Null (and a logged error) without a
    // builder or a name.
    static std::shared_ptr<AsyncOperation> LoadSceneFromBuilder(std::string name, SceneBuilder builder,
                                                                LoadSceneMode mode = LoadSceneMode::Additive);
    // Null (and a logged error) for an unknown scene, the "DontDestroyOnLoad" scene or the only loaded one.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);

    static Scene GetActiveScene();
    // False for a scene that is not loaded; raises activeSceneChanged at once when the scene changes.
    static bool SetActiveScene(const Scene& scene);
    // Lookups skip the "DontDestroyOnLoad" scene; a miss is an invalid Scene.
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static Scene GetSceneAt(int index);
    static int sceneCount();

    // Raised at the scene step; the events keep their listeners across loads, not across a runtime reset.
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

} // namespace engine
