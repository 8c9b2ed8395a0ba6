/*
 * Switches the cursor once at start, changes scene after a delay, and joins fixed folder names to
 * the application's data folder.
 */
#include "minigames/GameHelperComponents.h"

#include "platform/input/Cursor.h"
#include "platform/runtime/Application.h"
#include "platform/scene/SceneManager.h"

namespace lh {

void CursorHider::Start() {
    if (Mode == 0) engine::Cursor::setVisible(true);
    else if (Mode == 1) engine::Cursor::setVisible(false);
}

// Awake runs before Start, so the name is registered by the time Invoke there asks for it.
void DelayedSceneLoader::Awake() {
    RegisterMessage(std::string(LoadMethod), [this] { LoadNamedScene(); });
}

void DelayedSceneLoader::Start() { Invoke(LoadMethod, Delay); }

void DelayedSceneLoader::LoadNamedScene() {
    if (SceneName.empty()) return;
    engine::SceneManager::LoadScene(SceneName);
}

std::string GamePaths::LevelsPath() { return engine::Application::dataPath() + "/" + std::string(LevelsFolder); }
std::string GamePaths::ShapesPath() { return engine::Application::dataPath() + "/" + std::string(ShapesFolder); }
std::string GamePaths::PicturesPath() { return engine::Application::dataPath() + "/" + std::string(PicturesFolder); }

} // namespace lh
