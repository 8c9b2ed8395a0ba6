// The lines of the line-drawing screens: a line cloned from a template placed in the scene, its
// moving end on the pointer, and the chain of numbered items joined in order with a marker on the
// first item and one on the item to reach next.
#pragma once

#include "exercises/DraggableItem.h"
#include "platform/math/Vector2.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILineRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lh {

struct UiLines {
    // A copy of the template under `parent`, just after the template in sibling order so it draws
    // above it, with two points: point 1 at `start`, point 0 at the origin until it is moved.
    // Null (logged by the clone) when the template is missing or cannot be copied.
    static engine::UILineRenderer* StartLine(const engine::UILineRenderer* lineTemplate, engine::Transform* parent,
                                             engine::Vector2 start);
    // Point 0 (the moving end) to `point`, then a redraw.
    static void MoveEnd(engine::UILineRenderer* line, engine::Vector2 point);
    // The pointer (the input's mouse position) in the rectangle's local space; the origin when
    // the rectangle is missing or its plane is not met.
    static engine::Vector2 PointerLocalPosition(const engine::RectTransform* rect, const engine::Camera* camera);
    // An item's local position as a line point.
    static engine::Vector2 PointOf(const engine::Component& item);
    // Destroys the line's object, if there is one, and forgets it.
    static void Destroy(engine::Ref<engine::UILineRenderer>& line);
};

// Items numbered 1, 2, 3 ... are joined in order: a line starts on the item the chain has reached
// (`From`) and closes on the item numbered `To` (always From + 1).
class LineChain {
public:
    std::shared_ptr<engine::Prefab> MarkerPrefab;
    engine::Ref<engine::UILineRenderer> LineTemplate;
    engine::Ref<engine::Transform> LineParent;

    int32_t From = 0;
    int32_t To = 1;
    engine::Ref<engine::UILineRenderer> CurrentLine;
    std::vector<engine::Ref<engine::UILineRenderer>> Lines;
    engine::Ref<engine::ParticleSystem> StartMarker;
    engine::Ref<engine::ParticleSystem> NextMarker;

    // Back to the first item: From 0 and To 1, the start marker on item 0, then one advance, so
    // the chain starts at 1 with the next marker on 2.
    void Begin(const std::vector<engine::Ref<DraggableItem>>& items);
    // The next marker on the item at index To (the one numbered To + 1) when there is one; then
    // From and To step on by one.
    void AdvanceMarker(const std::vector<engine::Ref<DraggableItem>>& items);
    bool CanStartOn(const DraggableItem& item) const { return item.Number == From; }
    bool CanCloseOn(const DraggableItem& item) const { return CurrentLine && item.Number == To; }
    void StartLine(const DraggableItem& item);
    // Point 0 of the current line to the pointer in `space`; nothing without a line.
    void Follow(const engine::RectTransform* space, const engine::Camera* camera);
    // Closes the current line on the item: kept in Lines, no longer current; the next marker moves
    // on. True while items are left to reach (a line then starts on this item at once).
    bool CloseOn(const DraggableItem& item, const std::vector<engine::Ref<DraggableItem>>& items);
    void CancelLine() { UiLines::Destroy(CurrentLine); }

private:
    engine::ParticleSystem* PlaceMarker(const DraggableItem* item) const;
};

// True when the list holds the item.
bool Contains(const std::vector<engine::Ref<DraggableItem>>& items, const DraggableItem* item);

} // namespace lh
