// The persistent screen fader: three canvas groups faded to opaque and back, made from its prefab
// in the built-in resources.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/CanvasGroup.h"

namespace lh {

class ScreenFader : public engine::MonoBehaviour {
public:
    static constexpr std::string_view PrefabPath = "Travel/ScreenFader";
    static constexpr std::string_view MissingPrefabError = "The screen fader prefab is missing from the resources: ";

    engine::Ref<engine::CanvasGroup> primaryGroup;   // 0: teleports and the loader's start-up
    engine::Ref<engine::CanvasGroup> loadingGroup;   // 1: scene loads
    engine::Ref<engine::CanvasGroup> alternateGroup; // 2: only when asked for
    float fadeDuration = 1.f;                        // every fade's length, whatever its start alpha
    bool isFading = false;                           // one flag shared by all fades

    // The stored fader while it lives, else one found, else one made from the prefab; without the
    // prefab an error and none (callers then go on without fades).
    static ScreenFader* Instance();
    static ScreenFader* Create();

    static bool IsFading();
    static void SetAlpha(float alpha);

    // Speed fixed at the start from |alpha - target| / fadeDuration; the group blocks raycasts
    // only while it fades. A missing group ends the fade at once.
    engine::Coroutine Fade(engine::Ref<engine::CanvasGroup> group, float targetAlpha);
    // Fades the first group above 0.1 (primary, alternate, else loading) to 0, then hides it.
    static engine::Coroutine FadeIn();
    // 0 primary, 2 alternate, any other loading: shown, then faded to 1; it stays opaque.
    static engine::Coroutine FadeOut(int32_t index);

    void Awake() override;

private:
    static inline engine::Ref<ScreenFader> instance_;
    static inline engine::ResetWithRuntime instanceReset_{instance_};
};

} // namespace lh
