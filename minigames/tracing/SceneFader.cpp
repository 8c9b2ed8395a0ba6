/*
 * Runs both halves of a scene change. LoadScene starts LoadRoutine, which waits for Fade(0) to
 * cover the screen before loading; the sceneLoaded event then reaches OnSceneLoaded, which makes
 * the cover opaque and starts Fade(1). The group's alpha is the fade's only progress state.
 */
#include "minigames/tracing/SceneFader.h"

#include "platform/object/GameObject.h"

namespace lh {

void SceneFader::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    engine::SceneManager::sceneLoaded().Add(Handler());
}

void SceneFader::OnDestroy() {
    // A duplicate left Awake before subscribing, so only the registered fader has a handler to
    // remove.
    if (Instance.get() == this) engine::SceneManager::sceneLoaded().Remove(Handler());
}

void SceneFader::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    if (!canvasGroup) return;
    canvasGroup->setAlpha(1.f);
    StartCoroutine(Fade(1));
}

void SceneFader::LoadScene(const std::string& sceneName) {
    gameObject()->SetActive(true);
    StartCoroutine(LoadRoutine(sceneName));
}

// Takes the name by value: the routine outlives the call that started it, and a reference could
// dangle after the first wait.
engine::Coroutine SceneFader::LoadRoutine(std::string sceneName) {
    gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    if (sceneName.empty()) co_return;
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->setAlpha(0.f);
        engine::CoroutineHandle fade = StartCoroutine(Fade(0));
        co_await fade;
    }
    if (loadingIndicator) loadingIndicator->gameObject()->SetActive(true);
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
}

// A full fade takes ten steps of 0.1, about 0.3 seconds. The group is tested again after each wait
// because it can be destroyed meanwhile.
engine::Coroutine SceneFader::Fade(int direction) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) co_return;
    group->blocksRaycasts = true;
    const float step = direction == 0 ? Step : -Step;
    // The canvas group clamps, so the float sums that pass 1 or 0 on the tenth step read 1 or 0.
    while (direction == 0 ? group->alpha() < 1.f : group->alpha() > 0.f) {
        co_await engine::WaitForSeconds{StepWait};
        if (!canvasGroup) co_return;
        group->setAlpha(group->alpha() + step);
    }
    group->blocksRaycasts = false;
    if (direction == 1) {
        gameObject()->SetActive(false);
        if (loadingIndicator) loadingIndicator->gameObject()->SetActive(false);
    }
}

} // namespace lh
