// Lines from a template and the chain of numbered items.
#include "exercises/LineChain.h"

#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/ui/RectTransformUtility.h"

namespace lh {

// Clones lines from a template and tracks how far a chain of numbered items has been joined. In a
// line, point 1 stays at the start and point 0 moves. A chain is begun once, then a line is
// started, follows the pointer, and is either closed on the next item, which steps the chain on,
// or cancelled, which leaves the chain where it was.
engine::UILineRenderer* UiLines::StartLine(const engine::UILineRenderer* lineTemplate, engine::Transform* parent,
                                           engine::Vector2 start) {
    if (!engine::IsAlive(lineTemplate)) {
        engine::Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(lineTemplate->gameObject(), parent);
    if (!copy) return nullptr;
    // The index counts within the copy's parent, so the copy lands just after the template only
    // when both share that parent. A template at index 2 then puts the copy at 3.
    copy->transform()->SetSiblingIndex(lineTemplate->transform()->GetSiblingIndex() + 1);
    auto* line = copy->GetComponent<engine::UILineRenderer>();
    if (!line) return nullptr;
    line->Points = {engine::Vector2(0.f, 0.f), start};
    line->SetAllDirty();
    return line;
}

void UiLines::MoveEnd(engine::UILineRenderer* line, engine::Vector2 point) {
    if (!line) return;
    // Padding to two points makes the write to point 0 valid and gives the line both ends.
    if (line->Points.size() < 2) line->Points.resize(2);
    line->Points[0] = point;
    line->SetAllDirty();
}

engine::Vector2 UiLines::PointerLocalPosition(const engine::RectTransform* rect, const engine::Camera* camera) {
    engine::Vector2 local{0.f, 0.f};
    if (!rect) return local;
    engine::InputVector3 mouse = engine::Input::mousePosition();
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {mouse.x, mouse.y}, camera, local);
    return local;
}

// The result is in the space of the item's parent. It fits the pointer end of a line only where
// that space agrees with the rectangle used for the pointer.
engine::Vector2 UiLines::PointOf(const engine::Component& item) {
    engine::Vector3 p = item.transform()->localPosition();
    return {p.x, p.y};
}

void UiLines::Destroy(engine::Ref<engine::UILineRenderer>& line) {
    if (engine::UILineRenderer* l = line.get()) engine::Object::Destroy(l->gameObject());
    // Clearing the caller's own reference makes tests for an open line fail at once, whenever the
    // object itself goes away.
    line = nullptr;
}

bool Contains(const std::vector<engine::Ref<DraggableItem>>& items, const DraggableItem* item) {
    for (const auto& i : items)
        if (item && i.get() == item) return true;
    return false;
}

engine::ParticleSystem* LineChain::PlaceMarker(const DraggableItem* item) const {
    if (!item) return nullptr;
    engine::GameObject* marker = engine::Instantiate(MarkerPrefab, item->transform()->position(),
                                                     engine::Quaternion::identity(), LineParent.get());
    engine::ParticleSystem* particles = marker ? marker->GetComponent<engine::ParticleSystem>() : nullptr;
    if (particles) particles->Play();
    return particles;
}

void LineChain::Begin(const std::vector<engine::Ref<DraggableItem>>& items) {
    From = 0;
    To = 1;
    StartMarker = PlaceMarker(items.empty() ? nullptr : items.front().get());
    AdvanceMarker(items);
}

void LineChain::AdvanceMarker(const std::vector<engine::Ref<DraggableItem>>& items) {
    // Numbers start at 1 and indexes at 0, so index To is the item numbered To + 1, which becomes
    // the target after the step below. With three items and To at 2, the marker goes on item 3;
    // with To at 3 none is placed.
    if (static_cast<size_t>(To) < items.size()) NextMarker = PlaceMarker(items[static_cast<size_t>(To)].get());
    ++From;
    ++To;
}

void LineChain::StartLine(const DraggableItem& item) {
    CurrentLine = UiLines::StartLine(LineTemplate.get(), LineParent.get(), UiLines::PointOf(item));
}

void LineChain::Follow(const engine::RectTransform* space, const engine::Camera* camera) {
    if (engine::UILineRenderer* line = CurrentLine.get())
        UiLines::MoveEnd(line, UiLines::PointerLocalPosition(space, camera));
}

bool LineChain::CloseOn(const DraggableItem& item, const std::vector<engine::Ref<DraggableItem>>& items) {
    // The line is stored before CurrentLine is cleared, as this is what keeps it out of reach of a
    // later CancelLine.
    Lines.push_back(CurrentLine);
    UiLines::MoveEnd(CurrentLine.get(), UiLines::PointOf(item));
    CurrentLine = nullptr;
    if (engine::ParticleSystem* marker = NextMarker.get()) marker->Stop();
    AdvanceMarker(items);
    // From is now the number of the item just joined, so it equals the list size when the last one
    // is reached.
    return static_cast<size_t>(From) < items.size();
}

} // namespace lh
