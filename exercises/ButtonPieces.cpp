// The answer buttons with an extra.
#include "exercises/ButtonPieces.h"

#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"

namespace lh {

namespace {

// The trigger goes straight to the animator, so it still fires although the button has just been
// locked.
void LockAndTrigger(AnswerButton& button, int triggerHash) {
    button.SetInteractable(false);
    if (engine::Animator* animator = button.Animator.get()) animator->SetTrigger(triggerHash);
}

void Flip(engine::Image* image, const std::shared_ptr<engine::Sprite>& a, const std::shared_ptr<engine::Sprite>& b) {
    if (!image) return;
    image->sprite = (image->sprite && image->sprite == a) ? b : a;
}

} // namespace

void AnimatedButton::Press() {
    LockAndTrigger(*this, PressedTriggerHash());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(PressSound);
}

void SpriteToggleButton::Press() { LockAndTrigger(*this, PressedTriggerHash()); }

void SpriteToggleButton::ToggleSprite() { Flip(TargetImage.get(), SpriteA, SpriteB); }

void PictureToggleButton::Awake() {
    // The base version must run as well: it finds the animator and button that the inherited
    // methods use.
    AnswerButton::Awake();
    // Replaces the first child's image chosen by the base class; this search includes inactive
    // objects.
    Picture = GetComponentInChildren<engine::Image>(true);
    // Starting on B makes the first ToggleSprite show A.
    if (engine::Image* picture = Picture.get()) picture->sprite = SpriteB;
}

void PictureToggleButton::ToggleSprite() { Flip(Picture.get(), SpriteA, SpriteB); }

void LabelAnswerButton::Awake() {
    AnswerButton::Awake();
    Label = GetComponentInChildren<engine::Text>(true);
    // The name is taken once, so a text changed later does not rename the object.
    if (engine::Text* label = Label.get()) label->gameObject()->setName(label->text());
}

} // namespace lh
