// The builders of content scenes, by scene name (the file name of the scene's internal id without
// its extension). A content scene is built from the bundle that carries it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Scene;
struct ContentBundle;

using ContentSceneBuilder = std::function<void(Scene&, const ContentBundle&)>;

class ContentSceneRegistry {
public:
    // A name already registered is replaced.
    static void Register(std::string sceneName, ContentSceneBuilder builder);
    // A copy, empty when none is registered.
    static ContentSceneBuilder Find(std::string_view sceneName);
    // Also done at every runtime reset (through ContentSystem::ResetForTests).
    static void Clear();
};

} // namespace engine
