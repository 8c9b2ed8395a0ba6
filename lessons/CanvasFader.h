// Fades a UI canvas group in or out along designer-made curves, in unscaled time, and tells its
// subclass when each fade has ended.
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/CanvasGroup.h"

#include <memory>

namespace lh {

class CanvasFader : public engine::MonoBehaviour {
public:
    bool StartHidden = false;
    float ShowDuration = 0.f;
    float HideDuration = 0.f;
    // Alpha over normalised time; the show curve ends at 1 and the hide curve at 0.
    engine::AnimationCurve ShowCurve;
    engine::AnimationCurve HideCurve;
    engine::Ref<engine::CanvasGroup> Group;

    void Awake() override;

    // Each starts a fade of its own; a fade already running is not stopped.
    void Play();
    void FadeOut();
    bool IsOpaque() const;
    // A show fade is running.
    bool IsFadingIn() const { return *showFades_ > 0; }

protected:
    void SetUpGroup();
    virtual void OnFadeFinished() {}

private:
    engine::Coroutine Fade(float duration, engine::AnimationCurve curve, bool show);
    void WriteAlpha(float alpha);

    // Shared with each running show fade, which counts itself out even when it is stopped early.
    std::shared_ptr<int> showFades_ = std::make_shared<int>(0);
};

} // namespace lh
