// A popup of the UI kit.
#include "platform/popup/UIKitPopup.h"

#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace engine {

void UIKitPopup::Show(bool instant) {
    gameObject()->SetActive(true);
    visible_ = true;
    lastShowInstant_ = instant;
    ++showCount_;
    // A duration of zero or less counts as instant, so OnShown is raised inside Show. Calling Show
    // again during the animation restarts the countdown.
    animating_ = !instant && showDuration > 0.f;
    animationLeft_ = showDuration;
    if (!animating_) OnShown.Raise();
}

void UIKitPopup::Hide(bool) {
    if (!visible_) return;
    // Cleared before OnHidden is raised, so a handler that calls Hide again returns at the check
    // above.
    visible_ = false;
    animating_ = false;
    OnHidden.Raise();
    Object::Destroy(gameObject());
}

void UIKitPopup::Update() {
    if (!animating_) return;
    animationLeft_ -= Time::unscaledDeltaTime();
    if (animationLeft_ > 0.f) return;
    animating_ = false;
    OnShown.Raise();
}

} // namespace engine
