#include "core/AsyncSceneLoader.h"

#include "core/SceneTransitionHub.h"
#include "lessons/LoadingScreen.h"
#include "lessons/SceneId.h"
#include "platform/log/Debug.h"
#include "platform/scene/SceneManager.h"

#include <string>

namespace lh {

engine::Coroutine AsyncSceneLoader::Run(int sceneIndex, engine::Action<> onLoaded) {
    if (LoadingScreen::Instance) {
        // Only a screen that is on its way to opaque is waited for: one that never fades in would
        // hold the load for ever.
        co_await engine::WaitUntil{[] {
            LoadingScreen* screen = LoadingScreen::Instance.get();
            return !screen || screen->IsOpaque() || !screen->IsFadingIn();
        }};
        co_await engine::WaitForSecondsRealtime{SettleDelay};
    }

    const std::string name(SceneIds::NameOf(sceneIndex).value_or(""));
    auto op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
    if (!op) {
        // Nothing will arrive: end the loading state and uncover the screen instead of hanging.
        engine::Debug::LogError(std::string(SceneMissingLog) + name);
        SceneTransitionHub::IsLoading = false;
        if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->FadeOut();
        co_return;
    }
    op->allowSceneActivation = false;
    // The waits see the operation through a plain pointer (the local keeps it alive): GCC 12
    // destroys a handle held by value in an awaited temporary twice.
    engine::AsyncOperation* operation = op.get();
    co_await engine::WaitWhile{[operation] { return operation->progress() < ReadyProgress; }};
    op->allowSceneActivation = true;
    co_await engine::WaitUntil{[operation] { return operation->isDone(); }};
    co_await engine::NextFrame{};
    if (onLoaded) onLoaded();
}

} // namespace lh
