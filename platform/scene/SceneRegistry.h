// Scenes are built by code: each scene name (and build index) maps to a builder that creates its
// objects. The player registers the content it runs; tests register small fixtures.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
public:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    // buildIndex -1 appends to the build list; a name already registered is replaced.
    static void Register(std::string name, SceneBuilder builder, int buildIndex = -1);
    static const Entry* Find(std::string_view name); // case-insensitive, as the engine
    static const Entry* FindByIndex(int buildIndex);
    static int sceneCountInBuildSettings();
    static void Clear();
};

} // namespace engine
