// The answer element.
#include "exercises/AnswerButton.h"

#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"

namespace lh {

void AnswerButton::Awake() {
    Animator = GetComponent<engine::Animator>();
    Button = GetComponentInChildren<engine::Button>(true);
    // The picture is taken from the first child only, and stays null without a child or without an
    // Image on it; the button is searched for in the children, inactive ones included.
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    Picture = first ? first->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (engine::Button* button = Button.get())
        button->onClick.AddListener(engine::Action<>(this, &AnswerButton::OnClicked));
}

bool AnswerButton::IsInteractable() const {
    engine::Button* button = Button.get();
    // A missing button counts as not interactable, which also silences clicks, presses and
    // releases.
    return button && button->interactable();
}

void AnswerButton::SetInteractable(bool value) {
    if (engine::Button* button = Button.get()) button->setInteractable(value);
}

void AnswerButton::SetTrigger(std::string_view trigger) const {
    if (engine::Animator* animator = Animator.get()) animator->SetTrigger(trigger);
}

void AnswerButton::PlayState(std::string_view state) const {
    if (engine::Animator* animator = Animator.get()) animator->Play(state);
}

void AnswerButton::OnClicked() {
    if (!IsInteractable() || !VoiceClip || !PlayVoiceOnClick) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(VoiceClip);
}

void AnswerButton::OnPressed() {
    if (!IsInteractable() || !Animated) return;
    SetTrigger(PressTrigger);
    // Remembered so that OnReleased fires the release trigger only after a press that was
    // animated.
    IsPressed = true;
}

void AnswerButton::OnReleased() {
    // A button locked while held down gets no release trigger, so the one set by MarkCorrect is
    // not followed by it.
    if (!IsInteractable()) return;
    if (Animated && IsPressed) SetTrigger(ReleaseTrigger);
    IsPressed = false;
}

void AnswerButton::MarkCorrect() {
    SetTrigger(CorrectTrigger);
    SetInteractable(false);
}

// Unlike MarkCorrect this leaves the button interactable, so another try stays possible.
void AnswerButton::MarkWrong() { SetTrigger(WrongTrigger); }

void AnswerButton::OnPointerDown(engine::PointerEventData&) { OnPressed(); }

void AnswerButton::OnPointerUp(engine::PointerEventData&) { OnReleased(); }

} // namespace lh
