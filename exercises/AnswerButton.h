// An answer element on a canvas: it speaks its voice when clicked, plays press and release
// animations while it can be pressed, and shows whether the answer was right or wrong.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string_view>

namespace lh {

class AnswerButton : public engine::MonoBehaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    static constexpr std::string_view PressTrigger = "Press";
    static constexpr std::string_view ReleaseTrigger = "Release";
    static constexpr std::string_view CorrectTrigger = "Correct";
    static constexpr std::string_view WrongTrigger = "Wrong";

    bool PlayVoiceOnClick = true;
    bool Animated = true;
    std::shared_ptr<engine::AudioClip> VoiceClip;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Image> Picture;
    engine::Ref<engine::Animator> Animator;
    bool IsPressed = false;

    void Awake() override;

    void OnClicked();
    void OnPressed();
    void OnReleased();
    // Locks the answer for good.
    void MarkCorrect();
    void MarkWrong();

    bool IsInteractable() const;
    void SetInteractable(bool value);
    // Sets a trigger on the element's animator, when it has one.
    void SetTrigger(std::string_view trigger) const;
    void PlayState(std::string_view state) const;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

} // namespace lh
