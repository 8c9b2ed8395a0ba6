// Fades of the screen fader's groups.
#include "scene_components/travel_and_events/ScreenFader.h"

#include <cmath>
#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/runtime/Time.h"
#include "scene_components/travel_and_events/PersistentSingleton.h"

namespace lh {
namespace {

// Fades one of three canvas groups to opaque or clear through a shared fader component. FadeOut
// chooses a group by index and leaves it opaque; FadeIn later finds the group to clear by its
// alpha, so no index is passed between them. Both run Fade on the fader and wait for it, and Fade
// keeps the isFading flag that portals consult. A missing group counts as alpha 0.
float AlphaOf(const engine::Ref<engine::CanvasGroup>& group) { return group ? group->alpha() : 0.f; }

} // namespace

ScreenFader* ScreenFader::Instance() {
    return persistent_singleton::Resolve(instance_, [] { return Create(); });
}

ScreenFader* ScreenFader::Create() {
    auto prefab = engine::Resources::Load<engine::Prefab>(PrefabPath);
    if (!prefab) {
        engine::Debug::LogError(std::string(MissingPrefabError) + std::string(PrefabPath));
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab);
    // A prefab without a ScreenFader on its root object ends in the same error as a missing
    // prefab.
    ScreenFader* fader = go ? go->GetComponent<ScreenFader>() : nullptr;
    if (!fader) {
        engine::Debug::LogError(std::string(MissingPrefabError) + std::string(PrefabPath));
        return nullptr;
    }
    instance_ = fader;
    return fader;
}

void ScreenFader::Awake() { persistent_singleton::Claim(this); }

// Even this query goes through Instance and can therefore create the fader.
bool ScreenFader::IsFading() {
    ScreenFader* fader = Instance();
    return fader && fader->isFading;
}

void ScreenFader::SetAlpha(float alpha) {
    if (ScreenFader* fader = Instance(); fader && fader->primaryGroup) fader->primaryGroup->setAlpha(alpha);
}

engine::Coroutine ScreenFader::Fade(engine::Ref<engine::CanvasGroup> group, float targetAlpha) {
    if (!group) co_return;
    isFading = true;
    group->blocksRaycasts = true;
    // From alpha 0.5 to 0 with a duration of 2 the speed is 0.25 per second. A duration of 0 or
    // less gives infinity, which means jump to the target.
    const float speed = fadeDuration > 0.f ? std::fabs(group->alpha() - targetAlpha) / fadeDuration : INFINITY;
    while (true) {
        if (!group) { // destroyed mid-fade
            isFading = false;
            co_return;
        }
        // The infinite speed is caught before the step below, where a delta time of 0 times
        // infinity would be NaN.
        if (engine::Mathf::Approximately(group->alpha(), targetAlpha) || std::isinf(speed)) {
            group->setAlpha(targetAlpha);
            isFading = false;
            group->blocksRaycasts = false;
            co_return;
        }
        group->setAlpha(engine::Mathf::MoveTowards(group->alpha(), targetAlpha, engine::Time::deltaTime() * speed));
        co_await engine::NextFrame{};
    }
}

engine::Coroutine ScreenFader::FadeIn() {
    ScreenFader* fader = Instance();
    if (!fader) co_return;
    // With primary at 0 and alternate at 0.05 the loading group is taken without a test of its own
    // alpha; if that is already 0, the fade ends at once and the group is just hidden.
    engine::Ref<engine::CanvasGroup> group = AlphaOf(fader->primaryGroup) > 0.1f     ? fader->primaryGroup
                                             : AlphaOf(fader->alternateGroup) > 0.1f ? fader->alternateGroup
                                                                                     : fader->loadingGroup;
    engine::CoroutineHandle fade = fader->StartCoroutine(fader->Fade(group, 0.f));
    co_await fade;
    // The group may have been destroyed during the fade, hence the second check.
    if (group) group->gameObject()->SetActive(false);
}

engine::Coroutine ScreenFader::FadeOut(int32_t index) {
    ScreenFader* fader = Instance();
    if (!fader) co_return;
    engine::Ref<engine::CanvasGroup> group = index == 0   ? fader->primaryGroup
                                             : index == 2 ? fader->alternateGroup
                                                          : fader->loadingGroup;
    // FadeIn leaves its group inactive, so it has to be switched on again or the fade would not be
    // seen.
    if (group) group->gameObject()->SetActive(true);
    engine::CoroutineHandle fade = fader->StartCoroutine(fader->Fade(group, 1.f));
    co_await fade;
}

} // namespace lh
