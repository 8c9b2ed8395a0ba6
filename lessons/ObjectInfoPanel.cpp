/*
 * Runs the hub panel that lets the learner choose among the unlocked variants of one
 * VariantSelector. Show stores the selector, builds the buttons from it and blocks hub input;
 * Close drops the selector and gives input back. A button press passes through
 * OnVariantButtonClicked, which updates the selector, title and markers and raises a message. The
 * buttons of one build share a ButtonState that remembers the last one pressed.
 */
#include "lessons/ObjectInfoPanel.h"

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/TapInteractionInput.h"
#include "hub/interactables/VariantSelector.h"
#include "hub/player/PlayerController.h"
#include "lessons/UserDataStore.h"
#include "lessons/VariantButtonView.h"
#include "lessons/VariantIcon.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/log/Debug.h"

#include <algorithm>
#include <string>

namespace lh {

namespace {

// Blocks walking input and taps together. Each Show needs a later Close, or the hub stays blocked.
void SetHubInputBlocked(bool blocked) {
    if (PlayerController* player = PlayerController::Instance.get()) player->InputLocked = blocked;
    if (TapInteractionInput* tap = TapInteractionInput::Instance.get()) tap->setInputEnabled(!blocked);
}

// Compares the variant's object name with the stored ids, so renaming the object locks it. Before
// user data is loaded nothing counts as unlocked.
bool IsUnlocked(const std::string& name) {
    if (!UserDataStore::Data) return false;
    const auto& ids = UserDataStore::Data->Profile.Companions.UnlockedIds;
    return std::find(ids.begin(), ids.end(), name) != ids.end();
}

} // namespace

void ObjectInfoPanel::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && IsOpen()) Close();
}

void ObjectInfoPanel::Show(VariantSelector* selector) {
    GameManager* root = GameManager::Instance.get();
    if (HubMenuController* menu = root ? root->Menu.get() : nullptr) menu->HideAllPanels();
    // Must be set before BuildVariantButtons, which reads the selector from this field.
    Selector = selector;
    if (Root) Root->SetActive(true);
    BuildVariantButtons();
    SetTitle(selector ? selector->Current.get() : nullptr);
    SetHubInputBlocked(true);
}

// Unlike Show, this leaves the buttons, title and hub input as they are.
void ObjectInfoPanel::Open() {
    if (Root) Root->SetActive(true);
}

void ObjectInfoPanel::Close() {
    Selector = nullptr;
    if (Root) Root->SetActive(false);
    if (TitleLabel) TitleLabel->setText(std::string(NoVariantTitle));
    SetHubInputBlocked(false);
}

void ObjectInfoPanel::SetTitle(const engine::GameObject* variant) {
    if (TitleLabel) TitleLabel->setText(variant ? variant->name() : std::string(NoVariantTitle));
}

void ObjectInfoPanel::SetMarker(engine::Button* button, bool shown) {
    VariantButtonView* view = button ? button->GetComponent<VariantButtonView>() : nullptr;
    if (engine::Component* marker = view ? view->SelectedMarker.get() : nullptr) marker->gameObject()->SetActive(shown);
}

void ObjectInfoPanel::BuildVariantButtons() {
    engine::Transform* container = ButtonContainer.get();
    // Old buttons go even when there is no selector to build from. Counting down keeps the
    // remaining indexes valid while children are removed.
    if (container)
        for (int i = container->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(container->GetChild(i)->gameObject());
    VariantSelector* selector = Selector.get();
    if (!selector || !container || !VariantButtonPrefab) return;

    engine::GameObject* active = nullptr;
    for (const engine::Ref<engine::GameObject>& variant : selector->Variants) {
        if (variant && variant->activeSelf()) {
            active = variant.get();
            break;
        }
    }
    // A new state for each build, so a callback of an earlier button cannot change which button
    // this build has marked.
    auto state = std::make_shared<ButtonState>();
    engine::Ref<ObjectInfoPanel> self = this;
    for (const engine::Ref<engine::GameObject>& ref : selector->Variants) {
        engine::GameObject* variant = ref.get();
        // Locked variants get no button; if the active one is locked, no button starts out marked.
        if (!variant || !IsUnlocked(variant->name())) continue;
        engine::GameObject* made = engine::Instantiate(VariantButtonPrefab, container);
        engine::Button* clone = made ? made->GetComponent<engine::Button>() : nullptr;
        if (!clone) continue;
        VariantButtonView* view = clone->GetComponent<VariantButtonView>();
        const VariantIcon* icon = variant->GetComponent<VariantIcon>();
        // A missing icon is only logged; the button is still made, with an empty picture.
        if (!icon) engine::Debug::LogError("Object info panel: the variant " + variant->name() + " has no icon.");
        if (view && view->IconImage) view->IconImage->sprite = icon ? icon->Icon : nullptr;
        engine::Ref<engine::GameObject> variantRef = variant;
        engine::Ref<engine::Button> cloneRef = clone;
        // Holds references that are tested on the click, since the panel, variant or button may be
        // gone by then.
        clone->onClick.AddListener(engine::Action<>([self, state, variantRef, cloneRef] {
            if (ObjectInfoPanel* panel = self.get())
                panel->OnVariantButtonClicked(state, variantRef.get(), cloneRef.get());
        }));
        if (variant == active) {
            SetMarker(clone, true);
            state->SelectedButton = clone;
        }
    }
}

void ObjectInfoPanel::OnVariantButtonClicked(const std::shared_ptr<ButtonState>& state, engine::GameObject* variant,
                                             engine::Button* clone) {
    if (!variant || !clone) return;
    // Comes first because the marked button may be the one pressed; its marker is decided anew
    // below.
    if (engine::Button* selected = state->SelectedButton.get()) SetMarker(selected, false);
    // A second press on the active variant clears the choice.
    engine::GameObject* choice = variant->activeSelf() ? nullptr : variant;
    SetTitle(choice);
    if (VariantSelector* selector = Selector.get()) selector->SelectVariant(choice);
    // Reads activeSelf again after SelectVariant, so the marker shows what the selector really
    // did. This must stay below that call.
    SetMarker(clone, variant->activeSelf());
    // Raised for a press that clears the choice as well.
    GameSignals::Message->Raise(std::string(OpenedItemPrefix) + variant->name());
    state->SelectedButton = clone;
}

void ObjectInfoPanel::AddSpacer() {
    engine::GameObject* spacer = engine::GameObject::CreateUI(std::string(SpacerObjectName));
    // Keeps the spacer's world position while parenting. As a child of the container it is removed
    // by the next BuildVariantButtons.
    spacer->transform()->SetParent(ButtonContainer.get(), true);
}

} // namespace lh
