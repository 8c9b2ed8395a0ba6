#include "core/TapInteractionInput.h"

#include "lessons/HoverTooltip.h"
#include "lessons/LessonController.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace lh {

void TapInteractionInput::Awake() {
    Instance = this;
    UiHits.reserve(100);
}

void TapInteractionInput::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void TapInteractionInput::Update() {
    UpdateFocus();
    ProcessKeyAndPointer();
}

void TapInteractionInput::ProcessKeyAndPointer() {
    ProcessKey();
    ProcessPointer();
}

void TapInteractionInput::UpdateFocus() {
    engine::Transform* player = transform();
    const engine::Vector3 origin = player->position();
    const engine::Vector3 center = origin + engine::Vector3::up() * 0.6f + player->forward() * (ReachDistance * 0.25f);
    const engine::Vector3 half(ReachDistance * 0.5f, 0.6f, ReachDistance * 0.5f);
    engine::Physics::OverlapBoxNonAlloc(center, half, overlap_, player->rotation(), InteractableLayers,
                                        engine::QueryTriggerInteraction::Collide);

    // The nearest usable object, the first of equals in overlap order; found without a list, as
    // this runs every frame.
    IInteractable* nearest = nullptr;
    float nearestDistance = 0.f;
    for (engine::Collider* collider : overlap_) {
        auto* interactable = collider ? collider->GetComponent<IInteractable>() : nullptr;
        if (!interactable || !interactable->CanInteract()) continue;
        engine::Transform* anchor = interactable->transform();
        const float distance = anchor ? (anchor->position() - origin).sqrMagnitude() : 0.f;
        if (!nearest || distance < nearestDistance) {
            nearest = interactable;
            nearestDistance = distance;
        }
    }

    IInteractable* candidate = inputEnabled_ ? nearest : nullptr;
    IInteractable* current = Focused.get();
    // A focused object destroyed since the last frame reads as no focus, but its prompt still shows.
    const bool lostFocus = !current && focusHeld_;
    if (candidate == current && !lostFocus) return;
    if (current) current->OnFocusExit();
    Focused = candidate;
    focusHeld_ = candidate != nullptr;
    if (IInteractable* now = Focused.get()) now->OnFocusEnter();
    HoverTooltip::Hide();
    if (IInteractable* now = Focused.get()) HoverTooltip::Show(now->GetPromptText());
}

void TapInteractionInput::ProcessKey() {
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) Pressed = Focused.get();
    if (!engine::Input::GetKeyUp(engine::KeyCode::E)) return;
    IInteractable* focused = Focused.get();
    if (focused && focused->CanInteract() && inputEnabled_ && focused == Pressed.get()) UseFocused();
}

bool TapInteractionInput::PointerOnTooltip() {
    if (!RaycastUi()) return false;
    engine::GameObject* top = UiHits.front().gameObject.get();
    HoverTooltip* tooltip = HoverTooltip::Instance.get();
    if (!top || !tooltip) return false;
    // The label's own tree only: the tooltip component may sit on a canvas shared with menu buttons.
    engine::GameObject* label = tooltip->Root ? tooltip->Root.get() : tooltip->gameObject();
    return top->transform()->IsChildOf(label->transform());
}

void TapInteractionInput::ProcessPointer() {
    if (!Focused) return;
    if (engine::Input::GetMouseButtonDown(0) && PointerOnTooltip()) Pressed = Focused.get();
    if (!engine::Input::GetMouseButtonUp(0)) return;
    if (!PointerOnTooltip()) return;
    IInteractable* focused = Focused.get();
    if (focused && focused->CanInteract() && inputEnabled_ && focused == Pressed.get()) UseFocused();
}

void TapInteractionInput::EventSystemRaycast(const engine::PointerEventData& eventData,
                                             std::vector<engine::RaycastResult>& hits) {
    hits.clear();
    if (engine::EventSystem* eventSystem = engine::EventSystem::current()) eventSystem->RaycastAll(eventData, hits);
}

bool TapInteractionInput::RaycastUi() {
    UiHits.clear();
    if (UiRaycaster) {
        engine::PointerEventData eventData(engine::EventSystem::current());
        const auto mouse = engine::Input::mousePosition();
        eventData.position = engine::Vector2(mouse.x, mouse.y);
        UiRaycaster(eventData, UiHits);
    }
    std::erase_if(UiHits, [](const engine::RaycastResult& hit) { return !hit.gameObject; });
    return !UiHits.empty();
}

void TapInteractionInput::UseFocused() {
    IInteractable* focused = Focused.get();
    if (!focused) return;
    // Only a real pending target can be matched: an object without a target never completes a
    // step that published a callback without one.
    ILessonTarget* pending = LessonController::Pending.Target.get();
    if (pending && focused->GetLessonTarget() == pending) {
        engine::Action<> callback = LessonController::Pending.Callback;
        if (callback) callback();
    }
    // The callback may have ended the object (a step that closes the scene around it).
    if (IInteractable* still = Focused.get()) still->Interact();
}

} // namespace lh
