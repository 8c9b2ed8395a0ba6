// The hub's menu bar and popup sequencer.
#include "core/HubMenuController.h"

#include "core/AudioManager.h"
#include "core/CursorFollower.h"
#include "core/SceneTransitionHub.h"
#include "core/SectionedInfoPanel.h"
#include "core/SettingsPanel.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/interactables/VariantSelector.h"
#include "hub/player/FlightMode.h"
#include "lessons/InteractionPrompt.h"
#include "lessons/LessonListMenu.h"
#include "lessons/LevelContentSpawner.h"
#include "lessons/PopupPanel.h"
#include "lessons/ProgressPanel.h"
#include "lessons/SceneId.h"
#include "lessons/TravelMenu.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/object/UnityException.h"
#include "platform/popup/UIKitPopupManager.h"
#include "platform/text/StringUtil.h"
#include "platform/ui/Graphic.h"

namespace lh {

namespace {

constexpr engine::Color White{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color Green{0.f, 1.f, 0.f, 1.f};
// Scene ids are compared with CurrentSceneIndex, which is a plain int.
constexpr int SceneNumber(SceneId id) { return static_cast<int>(id); }

// The scene whose room objects the edit mode changes.
constexpr int EditableScene = SceneNumber(SceneId::HubForest);
// The area in which the profile cannot be opened (a number no hub area declares yet).
constexpr int32_t ProfileClosedArea = 8;

// Scenes with no travel menu.
bool IsTravelFreeScene(int scene) {
    return scene == SceneNumber(SceneId::HubWorkshop) || scene == SceneNumber(SceneId::HubObservatory) ||
           scene == SceneNumber(SceneId::HubLighthouse);
}

// Accepts null, so a button or control that a scene leaves unset is simply passed over.
void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

} // namespace

// Each panel is given as a lookup that runs at the click, not as a pointer taken now, so a panel
// that appears after Start is still found. The handlers added here to the info panel and the
// static events must each have a matching removal in OnDestroy.
void HubMenuController::Start() {
    WireButton(SettingsButton.get(), [] { return static_cast<IPanel*>(SettingsPanel::Instance.get()); });
    WireButton(TravelButton.get(), [] { return static_cast<IPanel*>(TravelMenu::Instance.get()); });
    WireButton(ProgressButton.get(), [] { return static_cast<IPanel*>(ProgressPanel::Instance.get()); });
    WireButton(LessonListButton.get(), [] { return static_cast<IPanel*>(LessonListMenu::Instance.get()); });
    WireButton(ProfileButton.get(), [] { return static_cast<IPanel*>(ProfilePhotoPanel::Instance.get()); });
    if (EditModeButton) EditModeButton->onClick.AddListener(engine::Action<>(this, &HubMenuController::ToggleEditMode));
    if (SectionedInfoPanel* panel = InfoPanel.get()) {
        panel->Opened.Add(engine::Action<>(this, &HubMenuController::OnInfoPanelOpened));
        panel->Closed.Add(engine::Action<>(this, &HubMenuController::OnInfoPanelClosed));
    }
    SceneTransitionHub::SceneArrived.Add(engine::Action<>(this, &HubMenuController::OnSceneArrived));
    SceneTransitionHub::PlayerTeleported.Add(engine::Action<>(this, &HubMenuController::OnPlayerTeleported));
    PopupPanel::AdvanceQueue.Add(engine::Action<>(this, &HubMenuController::ShowNextPopup));
}

void HubMenuController::OnDestroy() {
    // Static events outlive the hub scene; a later hub's menu must be the only one advancing.
    SceneTransitionHub::SceneArrived.Remove(engine::Action<>(this, &HubMenuController::OnSceneArrived));
    SceneTransitionHub::PlayerTeleported.Remove(engine::Action<>(this, &HubMenuController::OnPlayerTeleported));
    PopupPanel::AdvanceQueue.Remove(engine::Action<>(this, &HubMenuController::ShowNextPopup));
    if (SectionedInfoPanel* panel = InfoPanel.get()) {
        panel->Opened.Remove(engine::Action<>(this, &HubMenuController::OnInfoPanelOpened));
        panel->Closed.Remove(engine::Action<>(this, &HubMenuController::OnInfoPanelClosed));
    }
}

void HubMenuController::WireButton(engine::Button* button, std::function<IPanel*()> panel) {
    if (!button) return;
    // A lookup that finds no panel passes null on, and TogglePanel logs it.
    button->onClick.AddListener(engine::Action<>::Bound(this, [this, panel] { TogglePanel(panel()); }));
}

// ---- Popup queue -------------------------------------------------------------------------------

void HubMenuController::EnqueuePopup(const std::string& title, const std::string& body, PopupKind kind,
                                     std::shared_ptr<engine::Sprite> payload, engine::Action<> onClosed) {
    // Rejected here, not when its turn comes: there it would drop the entry and stall the queue.
    if (!IsValidPopupKind(kind))
        throw engine::UnityException(engine::StringUtil::Format(InvalidPopupKindMessage, static_cast<int32_t>(kind)));
    // A QueueStep entry gets no Show function. It makes no popup and only holds a place in the
    // order, so its callback runs after the popups queued ahead of it.
    QueueEntry entry;
    if (kind != PopupKind::QueueStep) {
        // Title, body and payload are captured by value because the entry may wait behind other
        // popups long after the caller's strings are gone.
        entry.Show = [this, title, body, kind, payload] { return CreatePopup(title, body, kind, payload); };
    }
    entry.OnClosed = std::move(onClosed);
    queue_.push_back(std::move(entry));
    // With no popup showing, the raise starts the queue at once; otherwise the entry waits for the
    // current popup's Closed event to advance it.
    if (!PopupPanel::Current) PopupPanel::AdvanceQueue.Raise();
}

void HubMenuController::EnqueuePopupRequest(const PopupSpec& request, engine::Action<> onClosed) {
    EnqueuePopup(request.Title, request.Body, request.Kind, request.Payload, std::move(onClosed));
}

void HubMenuController::EnqueuePopupOfKind(const std::string& title, const std::string& body, PopupKind kind,
                                           engine::Action<> onClosed) {
    EnqueuePopup(title, body, kind, nullptr, std::move(onClosed));
}

// Takes one entry off the queue and either shows it, leaving the next advance to its Closed event,
// or completes it on the spot. Both paths run the entry's callback and then advance, so code
// waiting on a callback sees the same order in both cases.
void HubMenuController::ShowNextPopup() {
    if (queue_.empty()) return;
    if (PopupPanel::Current) {
        engine::Debug::LogError(PopupBusyMessage);
        return;
    }
    // The entry leaves the queue before any of its code runs, so a callback that enqueues or
    // advances cannot meet it again.
    QueueEntry entry = std::move(queue_.front());
    queue_.pop_front();
    // Null in three cases: popups are being skipped, the entry is a QueueStep, or CreatePopup
    // failed.
    PopupPanel* popup = !PopupPanel::SkipPopups && entry.Show ? entry.Show() : nullptr;
    if (popup) {
        // The caller's callback first, then the next entry.
        popup->Closed.Add(entry.OnClosed);
        popup->Closed.Add(PopupPanel::AdvanceQueueHandler());
        return;
    }
    if (entry.OnClosed) entry.OnClosed();
    // This raise comes back into ShowNextPopup. With three entries and SkipPopups on, their
    // callbacks run in order 1, 2, 3 and the empty queue ends the chain.
    PopupPanel::AdvanceQueue.Raise();
}

void HubMenuController::ClearPopups() {
    if (PopupPanel* current = PopupPanel::Current.get()) {
        // Taken off before Close, otherwise closing would bring up the next queued popup in the
        // middle of the clearing. The entry's own callback stays attached.
        current->Closed.Remove(PopupPanel::AdvanceQueueHandler());
        current->Close();
    }
    while (!queue_.empty()) {
        // Dropped entries still get their callbacks, in queue order, so a caller waiting for its
        // popup is not left hanging. Each entry is popped first, which keeps the loop correct if a
        // callback changes the queue.
        engine::Action<> onClosed = std::move(queue_.front().OnClosed);
        queue_.pop_front();
        if (onClosed) onClosed();
    }
}

// The field numbers skip 9, so a kind's prefab has to be taken from this switch and not worked out
// from a number. A new kind needs a case here as well as passing IsValidPopupKind, or it is
// accepted into the queue and throws when its turn comes.
const std::shared_ptr<engine::Prefab>& HubMenuController::PrefabFor(PopupKind kind) const {
    switch (kind) {
    case PopupKind::Message: return PopupPrefab0;
    case PopupKind::Picture: return PopupPrefab1;
    case PopupKind::Section: return PopupPrefab2;
    case PopupKind::Companion: return PopupPrefab3;
    case PopupKind::Selection: return PopupPrefab4;
    case PopupKind::Reward: return PopupPrefab5;
    case PopupKind::CompanionLocked: return PopupPrefab6;
    case PopupKind::Notice: return PopupPrefab7;
    case PopupKind::Hint: return PopupPrefab8;
    case PopupKind::Large: return PopupPrefab10;
    case PopupKind::Small: return PopupPrefab11;
    // Not reached through the queue, since EnqueuePopup gives such an entry no Show function.
    case PopupKind::QueueStep: break;
    }
    throw engine::UnityException(engine::StringUtil::Format(InvalidPopupKindMessage, static_cast<int32_t>(kind)));
}

PopupPanel* HubMenuController::CreatePopup(const std::string& title, const std::string& body, PopupKind kind,
                                           const std::shared_ptr<engine::Sprite>& payload) {
    // The root is optional; without one the popup is made with no parent.
    engine::Transform* parent = PopupRoot ? PopupRoot->transform() : nullptr;
    engine::GameObject* made = engine::Instantiate(PrefabFor(kind), parent);
    PopupPanel* popup = made ? made->GetComponent<PopupPanel>() : nullptr;
    if (!popup) {
        // A scene without this kind's prefab still lets the lesson go on.
        engine::Debug::LogError(engine::StringUtil::Format(PopupNotMadeLog, static_cast<int32_t>(kind)));
        // A copy without the popup component could never be closed through the queue, so it is
        // removed. The null result makes ShowNextPopup complete the entry and move on.
        if (made) engine::Object::Destroy(made);
        return nullptr;
    }
    popup->Setup(title, body, payload);
    return popup;
}

// ---- Panels and menu ---------------------------------------------------------------------------

void HubMenuController::HideAllPanels() {
    // The search starts at this object, so a panel placed outside its hierarchy is not closed
    // here.
    for (IPanel* panel : gameObject()->GetComponentsInChildren<IPanel>(false))
        if (panel->IsOpen()) panel->Close();
}

void HubMenuController::TogglePanel(IPanel* panel) {
    if (!panel) {
        engine::Debug::LogError(NoPanelLog);
        return;
    }
    // Read before everything is closed: afterwards the panel would count as closed, and a click on
    // the button of an open panel would open it again.
    const bool wasOpen = panel->IsOpen();
    HideAllPanels();
    if (!wasOpen) panel->Open();
}

void HubMenuController::SetMenuVisible(bool visible) {
    // Visibility alone is not enough for this button. Without the scene test, closing the info
    // panel would bring it up in scenes that cannot be edited.
    SetObjectActive(EditModeButton.get(), visible && SceneTransitionHub::CurrentSceneIndex == EditableScene);
    if (InteractionPrompt* prompt = Prompt.get()) prompt->SetButtonsVisible(visible);
    SetObjectActive(ProfileButton.get(), visible);
    SetObjectActive(LessonListButton.get(), visible);
    SetObjectActive(TravelButton.get(), visible);
    CursorFollower* stick = CursorFollower::Instance.get();
    // The controls need a registered stick as well as a mobile platform, so a hub without one
    // keeps them hidden.
    SetObjectActive(MobileControls.get(), visible && stick && stick->IsMobilePlatform());
}

void HubMenuController::ToggleEditMode() {
    // The sound is picked from the old state, before the flip: with the mode off, EditModeOn plays
    // and IsEditMode then becomes true. The event and the tint below use the new state.
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->PlaySound(IsEditMode ? SoundId::PanelOpenedOrEditOff : SoundId::EditModeOn);
    IsEditMode = !IsEditMode;
    VariantSelector::EditModeChanged.Raise(IsEditMode);
    TintEditButton(IsEditMode);
}

void HubMenuController::TintEditButton(bool editing) {
    if (!EditModeButton) return;
    engine::Graphic* graphic = EditModeButton->targetGraphic.get();
    // Falls back to a graphic on the button's own object when no target graphic is assigned; with
    // neither, the mode still changes but shows no tint.
    if (!graphic) graphic = EditModeButton->GetComponent<engine::Graphic>();
    if (graphic) graphic->color = editing ? Green : White;
}

void HubMenuController::ShowKitPopup() {
    engine::UIKitPopup* popup = engine::UIKitPopupManager::GetPopup(KitPopupName);
    if (!popup) {
        engine::Debug::LogWarning(KitPopupMissingLog);
        return;
    }
    popup->Show(false);
}

// ---- Handlers ----------------------------------------------------------------------------------

void HubMenuController::OnInfoPanelOpened() {
    FlightMode* flight = FlightMode::Instance.get();
    // The prompt's mode is toggled only while flight is active, and closing the panel does not
    // toggle it back.
    if (flight && flight->Active && Prompt) Prompt->ToggleMode();
    SetMenuVisible(false);
}

void HubMenuController::OnInfoPanelClosed() { SetMenuVisible(true); }

void HubMenuController::OnSceneArrived() {
    const int scene = SceneTransitionHub::CurrentSceneIndex;
    // In a scene without travel the button stays visible but cannot be pressed; showing and hiding
    // it is left to SetMenuVisible.
    if (TravelButton) TravelButton->setInteractable(!IsTravelFreeScene(scene));
    SetObjectActive(EditModeButton.get(), scene == EditableScene);
    if (scene == EditableScene) {
        // A reset, not a switch: the room objects are told nothing.
        IsEditMode = false;
        TintEditButton(false);
    }
}

void HubMenuController::OnPlayerTeleported() {
    // The area is read only at this moment, so CurrentArea must be up to date before
    // PlayerTeleported is raised.
    if (ProfileButton) ProfileButton->setInteractable(LevelContentSpawner::CurrentArea != ProfileClosedArea);
}

} // namespace lh
