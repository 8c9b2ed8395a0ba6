// A popup of the UI kit: an object the kit makes from a registered template and shows or hides,
// at once or with its show animation (which runs for its duration on the unscaled clock).
#pragma once

#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"

#include <string>

namespace engine {

class UIKitPopup : public MonoBehaviour {
public:
    std::string popupName;
    float showDuration = 0.3f; // seconds of the show animation
    Event<> OnShown;
    Event<> OnHidden;

    // Activates the popup at once; `instant` skips the animation (OnShown at once, else in the
    // Update of the frame in which it ends).
    void Show(bool instant = false);
    // Ends the popup: OnHidden at once, its object destroyed at the frame's destroy step. Nothing
    // when not visible; there is no hide animation, so `instant` changes nothing.
    void Hide(bool instant = false);

    bool isVisible() const { return visible_; }
    bool isAnimating() const { return animating_; }
    bool lastShowInstant() const { return lastShowInstant_; }
    int showCount() const { return showCount_; }

    void Update() override;

private:
    bool visible_ = false;
    bool animating_ = false;
    bool lastShowInstant_ = false;
    int showCount_ = 0;
    float animationLeft_ = 0.f;
};

} // namespace engine
