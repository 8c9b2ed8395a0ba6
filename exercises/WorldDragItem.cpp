// The world-space drag item.
#include "exercises/WorldDragItem.h"

#include "exercises/MatchPiece.h"
#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"

namespace lh {

void WorldDragItem::Awake() {
    // The screens use the button and animator from their own wake-up on.
    AnswerButton::Awake();
    Body = transform();
}

void WorldDragItem::SetRaycastTargets(bool value) {
    for (engine::Graphic* graphic : GetComponentsInChildren<engine::Graphic>(true)) graphic->raycastTarget = value;
}

// Reaches all the pieces that the scene search finds, not just hovered ones, so each pick that
// sets the flag needs the drop that clears it.
void WorldDragItem::SetPiecesPressed(bool value) {
    for (MatchPiece* piece : engine::FindObjectsOfType<MatchPiece>()) piece->IsPressed = value;
}

// The loop runs on after a match, so a later piece replaces an earlier one; with no piece in the
// list the result is null.
MatchPiece* WorldDragItem::FindHoveredPiece(const engine::PointerEventData& eventData) {
    MatchPiece* found = nullptr;
    for (const auto& hovered : eventData.hovered) {
        engine::GameObject* go = hovered.get();
        if (!go) continue;
        if (auto* piece = go->GetComponent<MatchPiece>()) found = piece;
    }
    return found;
}

void WorldDragItem::OnBeginDrag(engine::PointerEventData&) {
    // A locked item (during the intro, or placed) is not picked up.
    if (!IsInteractable()) return;
    // OnDrag and OnEndDrag test this flag rather than the button, so a refused pick makes them
    // ignore the rest of that gesture, and locking the item in mid-drag does not cut the drag
    // short.
    dragging_ = true;
    engine::Transform* body = Body ? Body.get() : transform();
    // Taken anew at each pick, so a returning item goes back to where this drag began.
    StartPosition = body->position();
    if (SpeakOnPick)
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(VoiceClip);
    // While the item follows the pointer its own graphics would catch the raycasts and hide the
    // pieces beneath from the hovered list.
    SetRaycastTargets(false);
    SetPiecesPressed(true);
    if (Picked.HasSubscribers()) Picked.Raise(this);
}

void WorldDragItem::OnDrag(engine::PointerEventData& eventData) {
    if (!dragging_) return;
    engine::Vector3 world;
    engine::Transform* body = Body ? Body.get() : transform();
    // Off the plane the item stays at its last good place.
    if (DragPlane && engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                         DragPlane.get(), eventData.position, EventCamera.get(), world))
        body->setPosition(world);
    if (!Hovering.HasSubscribers()) return;
    // Collected first: a handler may change what is hovered.
    std::vector<engine::Ref<MatchPiece>> pieces;
    for (const auto& hovered : eventData.hovered)
        if (engine::GameObject* go = hovered.get())
            if (auto* piece = go->GetComponent<MatchPiece>()) pieces.emplace_back(piece);
    // Each Ref is tested again just before its event, as the handler for an earlier piece may have
    // removed a later one.
    for (auto& piece : pieces)
        if (piece) Hovering.Raise(this, piece.get());
}

// Dropped comes last, when dragging has ended, raycasts are back on and the return move has begun.
// A handler that changes ReturnOnDrop therefore affects the next drop, not this one; Picked or
// Hovering is early enough.
void WorldDragItem::OnEndDrag(engine::PointerEventData& eventData) {
    if (!dragging_) return;
    dragging_ = false;
    SetPiecesPressed(false);
    engine::Ref<MatchPiece> piece = FindHoveredPiece(eventData);
    if (piece) piece->SetTrigger(ReleaseTrigger);
    if (ReturnOnDrop) engine::DOMove(Body ? Body.get() : transform(), StartPosition, ReturnSeconds);
    SetRaycastTargets(true);
    if (Dropped.HasSubscribers()) Dropped.Raise(this, piece.get());
}

} // namespace lh
