// The level-complete panel: its own animation, then one to three star animations half a second
// apart with a star sound each; three stars in custom-text mode.
#pragma once

#include <array>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Text.h"

namespace lh {

class StarRevealPanel : public engine::MonoBehaviour {
public:
    // Played as a trigger, cleared as a bool, on the panel and on each star.
    static constexpr std::string_view PlayParameter = "Play";
    static constexpr std::string_view StarGroupName = "Stars";
    static constexpr std::array<std::string_view, 3> StarNames{"Star1", "Star2", "Star3"};
    static constexpr std::string_view MessageName = "Message";
    static constexpr float StarDelay = 0.5f;

    int stars = 0;
    engine::Ref<engine::Animator> panelAnimator;
    engine::Ref<engine::Animator> star1Animator;
    engine::Ref<engine::Animator> star2Animator;
    engine::Ref<engine::Animator> star3Animator;
    engine::Ref<engine::Text> messageText;
    // The reveal runs only while set; the puzzle controller sets it when a level is won.
    bool revealEnabled = false;

    // Fills what is not set from this object and its named children.
    void Awake() override;
    // Stops a running reveal first, then clears every animation.
    void ResetStars();
    void PlayIntro();
    // The caller starts it, on this panel, so that ResetStars can stop it.
    engine::Coroutine RevealStars();
    // An empty text keeps the current one.
    void SetText(std::string_view text);
};

} // namespace lh
