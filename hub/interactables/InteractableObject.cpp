/*
 * Tracks the use of an object's parts and completes its lesson target when enough uses have come
 * in. Start subscribes OnPartUsed to each part, and the use that reaches the part count raises the
 * target message and deactivates the object. Separately, the trigger callbacks hide the object and
 * suppress the guide line while something is inside, then restore visibility according to the
 * pending target.
 */
#include "hub/interactables/InteractableObject.h"

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/NavGuideLine.h"
#include "hub/player/PlayerController.h"
#include "lessons/LessonController.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/text/StringUtil.h"

namespace lh {

namespace {

void SetGuideSuppressed(bool suppressed) {
    if (NavGuideLine* line = NavGuideLine::Instance.get()) line->setSuppressed(suppressed);
}

// An empty title means there is no popup to show; without a game manager or menu the popup is
// dropped.
void QueuePopup(const PopupSpec& popup) {
    if (popup.Title.empty()) return;
    GameManager* manager = GameManager::Instance.get();
    if (HubMenuController* menu = manager ? manager->Menu.get() : nullptr)
        menu->EnqueuePopup(popup.Title, popup.Body, popup.Kind, popup.Payload, {});
}

} // namespace

void InteractableObject::Awake() {
    renderers_.clear();
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>()) renderers_.emplace_back(renderer);
    collider_ = GetComponent<engine::Collider>();
}

void InteractableObject::Start() {
    SetGuideSuppressed(false);
    ShowForPendingTarget();

    useCount_ = 0;
    // OnDestroy builds an equal handler from the same object and method to unsubscribe, so the two
    // must stay in step.
    const engine::Action<> handler(this, &InteractableObject::OnPartUsed);
    for (const auto& part : Parts) {
        if (!part) continue;
        part->Used.Add(handler);
        listenedParts_.push_back(part);
    }
}

void InteractableObject::OnDestroy() {
    const engine::Action<> handler(this, &InteractableObject::OnPartUsed);
    // Parts may be gone before this object, so each handle is checked before its event is touched.
    for (const auto& part : listenedParts_)
        if (InteractablePart* alive = part.get()) alive->Used.Remove(handler);
    listenedParts_.clear();
}

// Counts uses, not distinct parts: with three parts, the third use completes the object even if
// one part was used twice, and a fourth use returns early.
void InteractableObject::OnPartUsed() {
    ++useCount_;
    // Equality, not at-least: the object completes once even when parts stay usable.
    if (useCount_ != static_cast<int>(Parts.size())) return;
    engine::Ref<InteractableObject> self(this);
    RaiseTargetMessage();
    // A listener of the message may have ended the object already.
    if (self) gameObject()->SetActive(false);
}

// Blocked stops only the entry effects; leaving the trigger restores the guide line and visibility
// regardless.
void InteractableObject::OnTriggerEnter(engine::Collider* /*other*/) {
    if (Blocked) return;
    SetGuideSuppressed(true);
    SetRenderersEnabled(false);
    QueuePopup(Popup);
}

void InteractableObject::OnTriggerExit(engine::Collider* /*other*/) {
    SetGuideSuppressed(false);
    ShowForPendingTarget();
}

// With an empty list no part can ever call OnPartUsed, so the target has to be raised from here.
// The object stays active afterwards.
void InteractableObject::CompleteIfEmpty() {
    if (!Parts.empty()) return;
    RaiseTargetMessage();
    engine::Debug::LogError(
        engine::StringUtil::Format(NoPartsError, name(), Target ? Target->name() : std::string("none")));
}

engine::Vector3 InteractableObject::GetClosestPointToPlayer() const {
    // The same player the guide line's area is decided by when the hub root has none.
    PlayerController* player = GameManager::CurrentPlayer();
    if (!player) player = PlayerController::Instance.get();
    engine::Collider* collider = collider_.get();
    if (!player || !collider) return transform()->position();
    return collider->bounds().ClosestPoint(player->transform()->position());
}

void InteractableObject::ShowForPendingTarget() { SetRenderersEnabled(IsPendingTarget()); }

void InteractableObject::SetRenderersEnabled(bool enabled) {
    for (const auto& renderer : renderers_)
        if (engine::Renderer* alive = renderer.get()) alive->setEnabled(enabled);
}

void InteractableObject::RaiseTargetMessage() const {
    // Without a target there is no lesson text to raise.
    if (Target) GameSignals::Message->Raise(Target->name());
}

// Compared by identity. When this object has no target and none is pending, both sides are null
// and the object counts as pending, so it is shown.
bool InteractableObject::IsPendingTarget() const {
    return LessonController::Pending.Target.get() == static_cast<ILessonTarget*>(Target.get());
}

} // namespace lh
