/*
 * Drives a canvas group's alpha from a coroutine that samples a curve once a frame, and lets the
 * group take input only while its alpha is above zero. Show and hide share that coroutine, but
 * only show fades are counted, which is what IsFadingIn reads.
 */
#include "lessons/CanvasFader.h"

#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

#include <optional>
#include <utility>

namespace lh {

void CanvasFader::Awake() { SetUpGroup(); }

void CanvasFader::SetUpGroup() {
    Group = GetComponentInChildren<engine::CanvasGroup>(true);
    if (!Group) return;
    Group->gameObject()->SetActive(!StartHidden);
    Group->setAlpha(StartHidden ? 0.f : 1.f);
    Group->blocksRaycasts = !StartHidden;
    Group->interactable = !StartHidden;
}

void CanvasFader::Play() { StartCoroutine(Fade(ShowDuration, ShowCurve, true)); }

void CanvasFader::FadeOut() { StartCoroutine(Fade(HideDuration, HideCurve, false)); }

bool CanvasFader::IsOpaque() const { return Group && Group->alpha() == 1.f; }

void CanvasFader::WriteAlpha(float alpha) {
    if (!Group) return;
    Group->setAlpha(alpha);
    const bool visible = Group->alpha() > 0.f;
    Group->blocksRaycasts = visible;
    Group->interactable = visible;
}

namespace {

struct FadeCount {
    std::shared_ptr<int> count;
    explicit FadeCount(std::shared_ptr<int> c) : count(std::move(c)) {
        if (count) ++*count;
    }
    ~FadeCount() {
        if (count) --*count;
    }
    // A copy would count the same fade out twice.
    FadeCount(const FadeCount&) = delete;
    FadeCount& operator=(const FadeCount&) = delete;
};

} // namespace

engine::Coroutine CanvasFader::Fade(float duration, engine::AnimationCurve curve, bool show) {
    std::optional<FadeCount> counted;
    if (show) counted.emplace(showFades_);
    if (duration <= 0.f) {
        // No frame to fade over: the end value at once, so a loader waiting for opaque sees it.
        WriteAlpha(curve.Evaluate(1.f));
    }
    float elapsed = 0.f;
    // Time is added before the curve is read: a 0.5 s fade at 0.2 s a frame samples 0.4, 0.8 and
    // 1.2, then ends a frame later.
    while (duration > elapsed) {
        elapsed += engine::Time::unscaledDeltaTime();
        WriteAlpha(curve.Evaluate(elapsed / duration));
        co_await engine::NextFrame{};
    }
    // Counted out before the hook runs, so a subclass asking IsFadingIn there no longer sees this
    // fade.
    counted.reset();
    OnFadeFinished();
}

} // namespace lh
