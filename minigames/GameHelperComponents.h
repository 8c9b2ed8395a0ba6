// The mini-games' tiny scene pieces: the cursor switch, the timed scene change and the table of
// fixed paths. Their timed self-destruction is the scene components' DestroyAfterDelay
// (scene_components/effects/StartupUtilities.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/object/MonoBehaviour.h"

namespace lh {

class CursorHider : public engine::MonoBehaviour {
public:
    int Mode = 0; // 0 shows the cursor, 1 hides it; other values leave it alone

    void Start() override;
};

class DelayedSceneLoader : public engine::MonoBehaviour {
public:
    static constexpr std::string_view LoadMethod = "LoadNamedScene";

    float Delay = 5.f;
    std::string SceneName;

    void Awake() override;
    void Start() override;
    // Replaces the current scene by SceneName; nothing when the name is empty.
    void LoadNamedScene();
};

// Fixed paths of the mini-games' files; nothing of the system reads them.
class GamePaths {
public:
    static constexpr std::string_view LevelsFolder = "Levels";
    static constexpr std::string_view ShapesFolder = "Shapes";
    static constexpr std::string_view SoundsFolder = "Sounds";
    static constexpr std::string_view PicturesFolder = "Pictures";
    static constexpr std::string_view FontsFolder = "Fonts";
    static constexpr std::string_view LevelFileExtension = ".level";
    static constexpr std::string_view PictureFileExtension = ".png";

    // Under the application's data folder.
    static std::string LevelsPath();
    static std::string ShapesPath();
    static std::string PicturesPath();
};

} // namespace lh
