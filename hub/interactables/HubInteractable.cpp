/*
 * Supplies the shared behaviour of usable hub objects: availability, prompt, highlight and the use
 * itself. Awake finds the material, Start remembers its colour, and the focus calls switch between
 * green and that colour. LessonController::Pending decides whether an object with a target is
 * usable now.
 */
#include "hub/interactables/HubInteractable.h"

#include "core/AudioManager.h"
#include "core/GameSignals.h"
#include "lessons/LessonController.h"
#include "platform/render/Renderer.h"
#include "platform/text/StringUtil.h"

namespace lh {

void HubInteractable::Awake() {
    if (auto* renderer = GetComponentInChildren<engine::Renderer>()) material_ = renderer->material();
}

void HubInteractable::Start() {
    if (material_) savedColour_ = material_->color();
    // Checked only once, at Start. Unlike IsTargetMatch, this compares directly: an object without
    // a target is hidden while some target is pending and stays when none is.
    if (HideUnlessTarget && LessonController::Pending.Target.get() != Target.get()) gameObject()->SetActive(false);
}

void HubInteractable::Update() {
    if (Indicator) Indicator->SetActive(CanInteract());
}

bool HubInteractable::IsTargetMatch() const {
    return !Target || LessonController::Pending.Target.get() == Target.get();
}

bool HubInteractable::CanInteract() const { return Available && enabled() && IsTargetMatch(); }

std::string HubInteractable::GetPromptText() const {
    return engine::StringUtil::IsNullOrWhiteSpace(Label) ? std::string(DefaultPromptText) : Label;
}

engine::Vector3 HubInteractable::GetAnchorPosition() const {
    return Anchor ? Anchor->position() : transform()->position();
}

void HubInteractable::OnFocusEnter() {
    if (material_) material_->setColor(engine::Color(0.f, 1.f, 0.f, 1.f));
}

void HubInteractable::OnFocusExit() {
    if (material_) material_->setColor(savedColour_);
}

// The lesson message goes out first, then the sound, then the scene's own listeners.
void HubInteractable::Interact() {
    if (Target) GameSignals::Message->Raise(Target->name());
    PlayUseSound();
    OnInteract.Invoke();
}

void HubInteractable::PlayUseSound() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::InteractableUsed);
}

} // namespace lh
