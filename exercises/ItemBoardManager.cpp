// The connect-the-numbers board.
#include "exercises/ItemBoardManager.h"

#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace lh {

namespace {
// Runs a board on which numbered items are joined in order by dragging, while the chain object
// holds the progress. Waking finds the panel parts and hands the chain its prefab, template and
// parent; each enabling numbers the items, restarts the chain and subscribes to the item events. A
// press on the item reached last opens a line, Update keeps its free end on the pointer, and
// dragging over the next number closes it and opens another from there. A release drops the open
// line. Once the chain has no item left to reach, a timed celebration runs and completion is
// reported.
engine::Transform* PartOf(const engine::Ref<engine::GameObject>& panel, std::string_view path) {
    engine::GameObject* p = panel.get();
    return p ? p->transform()->Find(path) : nullptr;
}
} // namespace

void ItemBoardManager::Awake() {
    DragHintA = PartOf(HintPanel, DragHintAPath);
    DragHintB = PartOf(HintPanel, DragHintBPath);
    IdleHint = PartOf(HintPanel, IdleHintPath);
    DonePart = PartOf(StatusPanel, DonePartPath);
    PlayPart = PartOf(StatusPanel, PlayPartPath);
    chain_.MarkerPrefab = MarkerPrefab;
    chain_.LineTemplate = LinePrefab;
    chain_.LineParent = LineParent ? LineParent->transform() : nullptr;
}

// Awake has to run first, because numbering begins the chain, which places its markers at once
// from the prefab and parent set there.
void ItemBoardManager::OnEnable() {
    NumberItems();
    DraggableItem::Pressed += engine::Action<DraggableItem*>(this, &ItemBoardManager::OnItemPressed);
    DraggableItem::DraggedOver += engine::Action<DraggableItem*>(this, &ItemBoardManager::OnItemDraggedOver);
    DraggableItem::Released += engine::Action<DraggableItem*>(this, &ItemBoardManager::OnItemReleased);
    SetPartActive(DonePart, false);
    SetDragHintsActive(false);
}

// The events belong to the item class and not to one item, so a board left subscribed would go on
// reacting while disabled. Each removal must name the same object and method as its subscription
// in OnEnable.
void ItemBoardManager::OnDisable() {
    DraggableItem::Pressed -= engine::Action<DraggableItem*>(this, &ItemBoardManager::OnItemPressed);
    DraggableItem::DraggedOver -= engine::Action<DraggableItem*>(this, &ItemBoardManager::OnItemDraggedOver);
    DraggableItem::Released -= engine::Action<DraggableItem*>(this, &ItemBoardManager::OnItemReleased);
}

void ItemBoardManager::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.4f, 2.f);
}

void ItemBoardManager::NumberItems() {
    for (size_t k = 0; k < Items.size(); ++k) {
        DraggableItem* item = Items[k].get();
        if (!item) continue;
        // The number is the index plus one because the chain finds the item to mark by indexing
        // this list with To. An empty entry is skipped but still uses up its number.
        item->Number = static_cast<int32_t>(k) + 1;
        if (engine::Text* label = item->Label.get()) label->setText(std::to_string(k + 1));
    }
    chain_.Begin(Items);
}

void ItemBoardManager::Update() {
    if (!chain_.CurrentLine) return;
    // The pointer is converted into this object's own rectangle. If the transform is not a
    // RectTransform the cast gives null and the line end goes to the origin.
    chain_.Follow(dynamic_cast<engine::RectTransform*>(transform()), UiCamera.get());
}

engine::Vector2 ItemBoardManager::GetPointerLocalPosition() const {
    return UiLines::PointerLocalPosition(dynamic_cast<engine::RectTransform*>(transform()), UiCamera.get());
}

void ItemBoardManager::SetPartActive(const engine::Ref<engine::Transform>& part, bool active) {
    if (engine::Transform* t = part.get()) t->gameObject()->SetActive(active);
}

void ItemBoardManager::SetIdleHintActive(bool active) { SetPartActive(IdleHint, active); }

void ItemBoardManager::SetDragHintsActive(bool active) {
    SetPartActive(DragHintB, active);
    SetPartActive(DragHintA, active);
}

void ItemBoardManager::SetAllAnimated(bool value) {
    for (auto* list : {&Items, &Decoys})
        for (auto& item : *list)
            if (DraggableItem* i = item.get()) i->Animated = value;
}

void ItemBoardManager::OnItemPressed(DraggableItem* item) {
    // A matching number is not enough: the board assigns no numbers to decoys, so membership in
    // Items is checked as well. After 1 has been joined to 2, From is 2 and only item 2 can start
    // a line.
    if (!item || !chain_.CanStartOn(*item) || !Contains(Items, item)) return;
    if (item->Number == 1)
        if (engine::ParticleSystem* marker = chain_.StartMarker.get()) marker->Stop();
    chain_.StartLine(*item);
    SetAllAnimated(true);
    SetIdleHintActive(false);
    SetDragHintsActive(true);
}

void ItemBoardManager::OnItemDraggedOver(DraggableItem* item) {
    // Closing needs an open line, so dragging over items without a valid press joins nothing. Once
    // 2 is joined To becomes 3, so a repeated event from item 2 is ignored.
    if (item && chain_.CanCloseOn(*item) && Contains(Items, item)) Connect(*item);
}

void ItemBoardManager::Connect(DraggableItem& item) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLoopSource();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(ConnectEffectPrefab, item.transform()->position());
    // The old line must be closed before a new one starts, since both use the chain's CurrentLine.
    // With three items, closing on 2 returns true and a line leaves 2 at once; closing on 3
    // returns false and the celebration starts.
    const bool more = chain_.CloseOn(item, Items);
    SetIdleHintActive(true);
    if (more) chain_.StartLine(item);
    else StartCoroutine(CompletionRoutine());
}

// Only the open line is destroyed; joined lines stay and From is unchanged, so the learner resumes
// from the item reached last. The released item does not matter, and with no open line the cancel
// does nothing.
void ItemBoardManager::OnItemReleased(DraggableItem*) {
    chain_.CancelLine();
    SetAllAnimated(false);
    SetIdleHintActive(true);
    SetDragHintsActive(false);
}

// The waits add up to 6.6 seconds before completion is reported. Objects are looked up again
// through their references after each wait, because they may be gone by then.
engine::Coroutine ItemBoardManager::CompletionRoutine() {
    engine::Ref<engine::Animator> animator =
        CharacterRoot ? CharacterRoot->GetComponentInParent<engine::Animator>() : nullptr;
    for (auto& item : Items)
        if (DraggableItem* i = item.get()) i->setEnabled(false);
    SetPartActive(PlayPart, false);
    SetPartActive(DonePart, true);
    co_await engine::WaitForSeconds{2.f};
    // The fade runs on its own for half a second, so the sound and the celebration start while the
    // overlay is still darkening.
    if (engine::Image* overlay = Overlay.get()) engine::DOFade(overlay, 0.5f, 0.5f);
    co_await engine::WaitForSeconds{0.1f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(CompletionClip);
    if (engine::ParticleSystem* celebration = Celebration.get()) celebration->Play();
    if (engine::Animator* a = animator.get()) a->Play(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{3.9f};
    if (engine::ParticleSystem* celebration = Celebration.get()) celebration->Stop();
    co_await engine::WaitForSeconds{0.1f};
    if (engine::Animator* a = animator.get()) a->Play(ExerciseNames::AfterAnswerState);
    if (engine::Image* overlay = Overlay.get()) engine::DOFade(overlay, 0.f, 0.5f);
    // This wait matches the length of the fade-out, so completion is raised when the overlay has
    // cleared.
    co_await engine::WaitForSeconds{0.5f};
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
}

} // namespace lh
