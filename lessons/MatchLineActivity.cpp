// The line-matching activity and its connectors and targets.
#include "lessons/MatchLineActivity.h"

#include "exercises/CollectionExtensions.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/RectTransformUtility.h"

namespace lh {

namespace {
// Skips finished targets, so a line let go over one of them is treated as dropped on nothing.
MatchTarget* FirstOpenTarget(const engine::PointerEventData& eventData) {
    for (const auto& hovered : eventData.hovered) {
        engine::GameObject* go = hovered.get();
        if (!go) continue;
        MatchTarget* target = go->GetComponent<MatchTarget>();
        if (target && !target->Done) return target;
    }
    return nullptr;
}
} // namespace

// A connector without a DragBehaviour counts as draggable, so SetDraggable can lock only those
// that have one.
bool MatchConnector::CanDrag() const {
    const engine::Behaviour* drag = DragBehaviour.get();
    return !drag || drag->enabled();
}

void MatchConnector::SetDraggable(bool draggable) {
    if (engine::Behaviour* drag = DragBehaviour.get()) drag->setEnabled(draggable);
}

void MatchConnector::SetLineShown(bool shown) {
    if (engine::UILineRenderer* line = Line.get()) line->gameObject()->SetActive(shown);
}

// Grows the list to two points first, since index 1 would not exist on a fresh line, and then
// marks the line dirty so that it is redrawn.
void MatchConnector::SetLineEnd(engine::Vector2 point) {
    engine::UILineRenderer* line = Line.get();
    if (!line) return;
    if (line->Points.size() < 2) line->Points.resize(2);
    line->Points[1] = point;
    line->SetAllDirty();
}

// Converts to screen coordinates, the same ones the pointer position has, so both ends of the line
// can be set without further conversion.
engine::Vector2 MatchConnector::ScreenPointOf(const engine::Transform& transform) const {
    return engine::RectTransformUtility::WorldToScreenPoint(Camera.get(), transform.position());
}

void MatchConnector::OnBeginDrag(engine::PointerEventData&) {
    if (!CanDrag()) return;
    if (engine::UILineRenderer* line = Line.get()) {
        SetLineShown(true);
        const engine::Vector2 start = Anchor ? ScreenPointOf(*Anchor) : engine::Vector2{0, 0};
        // Both points start at the anchor, which gives a line of no length until the first OnDrag
        // moves point 1.
        line->Points = {start, start};
        line->SetAllDirty();
    }
    // Lets the pointer reach the targets below the connector during the drag.
    if (engine::CanvasGroup* group = CanvasGroup.get()) group->blocksRaycasts = false;
}

void MatchConnector::OnDrag(engine::PointerEventData& eventData) {
    if (!CanDrag()) return;
    SetLineEnd(eventData.position);
    for (const auto& hovered : eventData.hovered) {
        engine::GameObject* go = hovered.get();
        if (!go) continue;
        if (MatchTarget* target = go->GetComponent<MatchTarget>()) TargetHovered.Raise(target);
    }
}

void MatchConnector::OnEndDrag(engine::PointerEventData& eventData) {
    // Restored before the lock is checked, so a connector locked in mid-drag does not stay deaf to
    // the pointer.
    if (engine::CanvasGroup* group = CanvasGroup.get()) group->blocksRaycasts = true;
    // Locked while dragged: the line goes, nothing is dropped.
    MatchTarget* target = CanDrag() ? FirstOpenTarget(eventData) : nullptr;
    if (!target) {
        SetLineShown(false);
        return;
    }
    // Handlers run during the event and may remove the target, so it is looked up again before its
    // position is read.
    engine::Ref<MatchTarget> kept(target);
    Dropped.Raise(this, target);
    // Moves the end from the pointer to the target's own point. After a wrong drop OnDropped has
    // already hidden the line, so this does not show.
    if (MatchTarget* t = kept.get()) SetLineEnd(ScreenPointOf(*t->transform()));
}

MatchLineActivity::MatchLineActivity() {
    for (const auto& [first, second] : MatchPairs) SourcePairs.emplace_back(first, second);
}

void MatchLineActivity::Start() {
    for (const auto& entry : Connectors) {
        MatchConnector* connector = entry.get();
        if (!connector) continue;
        connector->TargetHovered.Add(engine::Action<MatchTarget*>(this, &MatchLineActivity::OnTargetHovered));
        connector->Dropped.Add(engine::Action<MatchConnector*, MatchTarget*>(this, &MatchLineActivity::OnDropped));
    }
    if (engine::Transform* mark = WrongMark.get()) mark->gameObject()->SetActive(false);
}

// Deals connectors and targets from separate shuffles. Both lists need an entry for each pair:
// with three of four dealt, the two shuffles could leave out different pairs and a connector would
// have no partner.
void MatchLineActivity::Begin() {
    CorrectCount = 0;
    Pairs = SourcePairs;
    CollectionExtensions::Shuffle(Pairs);
    for (size_t i = 0; i < Connectors.size() && i < Pairs.size(); ++i) {
        MatchConnector* connector = Connectors[i].get();
        if (!connector) continue;
        if (engine::TextLabel* label = connector->Label.get()) label->setText(Pairs[i].second);
        connector->SetDraggable(true);
        connector->SetLineShown(false);
    }
    // Breaks the link between equal indexes. If ("cow", "calf") was first, connector 0 reads
    // "calf"; the pair may now be third, so target 2 reads "cow" and has the key "calf".
    CollectionExtensions::Shuffle(Pairs);
    for (size_t i = 0; i < Targets.size() && i < Pairs.size(); ++i) {
        MatchTarget* target = Targets[i].get();
        if (!target) continue;
        if (engine::TextLabel* label = target->Label.get()) label->setText(Pairs[i].first);
        target->Key = Pairs[i].second;
        target->Done = false;
        if (engine::GameObject* mark = target->Mark.get()) mark->SetActive(false);
    }
}

// Also stops a drag under way: OnDrag and OnEndDrag ask CanDrag again, so the line is hidden and
// no answer is raised.
void MatchLineActivity::LockAnswers() {
    for (const auto& connector : Connectors)
        if (MatchConnector* c = connector.get()) c->SetDraggable(false);
}

// Runs for each drag event over a target. Shaking admits one shake at a time, and finished targets
// are left alone.
void MatchLineActivity::OnTargetHovered(MatchTarget* target) {
    if (!target || target->Done || target->Shaking) return;
    target->Shaking = true;
    if (engine::GameObject* mark = target->Mark.get()) mark->SetActive(true);
    engine::Ref<MatchTarget> kept(target);
    engine::DOShakeScale(target->ShakeTransform.get(), ShakeSeconds, ShakeStrength, 10, 90.f, true)
        .OnComplete(engine::Action<>::Bound(target, [kept] {
            MatchTarget* t = kept.get();
            if (!t) return;
            if (engine::GameObject* mark = t->Mark.get()) mark->SetActive(false);
            t->Shaking = false;
        }));
}

void MatchLineActivity::OnDropped(MatchConnector* connector, MatchTarget* target) {
    if (!connector || !target) return;
    const engine::TextLabel* label = connector->Label.get();
    // A connector without a label counts as a wrong answer.
    const bool right = label && label->text() == target->Key;
    if (!right) {
        Answered.Raise(false);
        connector->SetLineShown(false);
        StartCoroutine(ShowMarkFor(WrongMark, target->transform()->position(), WrongMarkSeconds));
        return;
    }
    // From here FirstOpenTarget passes over this target, so it cannot be matched a second time.
    target->Done = true;
    if (engine::Animator* animator = target->Animator.get()) animator->Play(CorrectState);
    if (engine::GameObject* mark = target->Mark.get()) mark->SetActive(true);
    // Locks just this connector; the others stay draggable for the rest of the round.
    connector->SetDraggable(false);
    connector->SetLineShown(true);
    connector->SetLineEnd(connector->ScreenPointOf(*target->transform()));
    Answered.Raise(true);
    ++CorrectCount;
    // Matched connectors are locked and matched targets done, so each pair counts once. With four
    // connectors the fourth match starts the finish; an empty entry in the list would keep the
    // count below its size.
    if (CorrectCount == static_cast<int32_t>(Connectors.size())) StartCoroutine(FinishAfter(FinishDelay));
}

} // namespace lh
