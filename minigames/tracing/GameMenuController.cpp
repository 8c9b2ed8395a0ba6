/*
 * Turns button clicks into calls on the objects that own the puzzle's state, and skips the call
 * when such an object is absent. The menu panel is looked up once, in Awake, and shared by the
 * hint and menu handlers; the other panels are looked up by name at each click. With no hints
 * left, UseHint pauses the puzzle and shows the menu panel; RequestMoreHints then resumes play,
 * hides the panel and arms HintRefillEvent, and raising that event refills the counter and enables
 * the offer button again.
 */
#include "minigames/tracing/GameMenuController.h"

#include "minigames/tracing/HintCounter.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/LevelSlot.h"
#include "minigames/tracing/PageDot.h"
#include "minigames/tracing/PagedLevelSelect.h"
#include "minigames/tracing/PathGameController.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/StarTimer.h"
#include "minigames/tracing/TraceGroup.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"

namespace lh {

namespace {

AnimatedPanel* PanelNamed(std::string_view name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<AnimatedPanel>() : nullptr;
}

// Accepts a null holder and one without a Button, so callers can pass the result of a failed
// search straight in.
void SetInteractable(engine::Component* holder, bool on) {
    if (!holder) return;
    if (auto* button = holder->GetComponent<engine::Button>()) button->setInteractable(on);
}

} // namespace

void GameMenuController::Awake() {
    if (!Instance) Instance = this;
    menuPanel = PanelNamed(AnimatedPanel::MenuPanelName);
}

void GameMenuController::SelectLevel(LevelSlot* slot) {
    LevelSet* set = LevelSet::get_Current();
    if (!slot || !set) return;
    // A button name without a number leaves -1: no level.
    if (slot->index < 0 || slot->index >= static_cast<int>(set->Levels.size())) return;
    const LevelEntry& entry = set->Levels[static_cast<size_t>(slot->index)];
    // UnlockAll overrides the lock of a single entry. A refused level leaves CurrentIndex at its
    // previous value.
    if (entry.Locked && !set->UnlockAll) return;
    LevelEntry::CurrentIndex = slot->index;
}

void GameMenuController::ShowPage(PageDot* dot) {
    if (!dot || !dot->page) return;
    auto* pager = engine::GameObject::FindObjectOfType<PagedLevelSelect>();
    if (!pager) return;
    // Dimmed before currentPage changes, while the pager still counts the old page as the current
    // one.
    pager->DimCurrentDot();
    pager->currentPage = dot->page->index;
    pager->Refresh();
}

void GameMenuController::EndSession() {
    if (PathGameSession* session = PathGameSession::Instance.get()) session->DestroySelf();
}

void GameMenuController::NextLevel() {
    if (PathGameController* c = PathGameController::Instance.get()) c->NextLevel();
}

void GameMenuController::PreviousLevel() {
    if (PathGameController* c = PathGameController::Instance.get()) c->PreviousLevel();
}

void GameMenuController::ReplayLevelClip() {
    if (PathGameController* c = PathGameController::Instance.get()) c->PlayLevelClip();
}

void GameMenuController::Restart() {
    PathGameController* c = PathGameController::Instance.get();
    if (!c) return;
    const TraceGroup* group = c->currentGroup.get();
    if (!group || group->Done) {
        c->RestartLevel();
        return;
    }
    // Input stays off while the question is open; the restart itself waits for ConfirmRestart.
    c->DisableInput();
    if (AnimatedPanel* panel = PanelNamed(AnimatedPanel::RestartPanelName)) panel->Show();
}

void GameMenuController::ConfirmRestart() {
    if (PathGameController* c = PathGameController::Instance.get()) c->RestartLevel();
    if (StarTimer* timer = StarTimer::Instance.get()) timer->ResetDroppedStars();
}

void GameMenuController::SelectPen(PenButton* pen) {
    PathGameController* c = PathGameController::Instance.get();
    if (!pen || !c) return;
    // The old pen is released before selectedPen is overwritten, the only place it is reached from
    // here. Picking the pen already held deselects it and then selects it again.
    if (PenButton* old = c->selectedPen.get()) old->Deselect();
    c->selectedPen = pen;
    c->RefreshPenSwatch();
    pen->Select();
}

void GameMenuController::UseHint(HintCounter* counter) {
    PathGameController* c = PathGameController::Instance.get();
    if (!counter || !c || !c->inputEnabled) return;
    if (counter->Count != 0) {
        const TraceGroup* group = c->currentGroup.get();
        // Tested before the count is touched, so no hint is spent when there is nothing to solve:
        // a finished figure, or a first pending index below 0, leaves Count as it was.
        if (!group || group->Done || group->get_FirstPendingIndex() < 0) return;
        counter->UseHint();
        c->SolveOneShape();
        return;
    }
    c->Pause();
    if (AnimatedPanel* panel = menuPanel.get()) panel->Show();
}

engine::Component* GameMenuController::OfferButton() const {
    if (!menuPanel) return nullptr;
    return menuPanel->transform()->Find(OfferButtonName);
}

void GameMenuController::RequestMoreHints(HintCounter* counter) {
    if (!counter) return;
    if (PathGameController* c = PathGameController::Instance.get()) c->Resume();
    if (AnimatedPanel* panel = menuPanel.get()) panel->Hide(true);
    engine::Component* offer = OfferButton();
    // Stays disabled until the refill event is raised, so the offer cannot be pressed again while
    // a request is pending.
    SetInteractable(offer, false);
    // Only the listeners added here: the scene's wiring stays.
    HintRefillEvent.RemoveAllListeners();
    // The listeners run at some later time, so they hold Refs and test get() when called instead
    // of keeping raw pointers to a counter or button that may be destroyed by then.
    engine::Ref<HintCounter> target = counter;
    engine::Ref<engine::Component> button = offer;
    HintRefillEvent.AddListener([target] {
        if (HintCounter* h = target.get()) h->Refill();
    });
    HintRefillEvent.AddListener([button] { SetInteractable(button.get(), true); });
}

void GameMenuController::OpenMenu() {
    if (PathGameController* c = PathGameController::Instance.get()) c->Pause();
    if (AnimatedPanel* panel = menuPanel.get()) panel->Show();
}

void GameMenuController::OpenUnpausedPanel() {
    if (AnimatedPanel* panel = PanelNamed(UnpausedPanelName)) panel->Show();
}

void GameMenuController::ClearAllProgress() { ProgressStore::ClearAll(); }

void GameMenuController::QuitApplication() { engine::Application::Quit(); }

} // namespace lh
