// An answer item dragged across a canvas in world space: it follows the pointer on its drag
// plane, lets the pointer see what lies under it, and reports pick, hover and drop to the
// screen's callbacks.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace lh {

class MatchPiece;

class WorldDragItem : public AnswerButton,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    static constexpr float ReturnSeconds = 0.3f;

    bool ReturnOnDrop = true;
    bool SpeakOnPick = true;
    engine::Event<WorldDragItem*> Picked;
    // For every piece under the pointer while dragging.
    engine::Event<WorldDragItem*, MatchPiece*> Hovering;
    // The piece under the pointer at the drop, or null.
    engine::Event<WorldDragItem*, MatchPiece*> Dropped;
    // Null for a screen-space overlay canvas.
    engine::Ref<engine::Camera> EventCamera;
    engine::Ref<engine::RectTransform> DragPlane;
    engine::Ref<engine::Transform> Body;
    engine::Vector3 StartPosition{};

    void Awake() override;

    bool IsDragging() const { return dragging_; }

    // A drag starts only while the item's button is interactable.
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The last object of the hovered list that carries a piece.
    static MatchPiece* FindHoveredPiece(const engine::PointerEventData& eventData);

private:
    void SetRaycastTargets(bool value);
    static void SetPiecesPressed(bool value);

    bool dragging_ = false;
};

} // namespace lh
