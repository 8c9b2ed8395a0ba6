/*
 * Turns left clicks seen through the camera on this object into creature selection and move
 * orders. A click ray that hits a creature selects it; one that hits something else sends the
 * selected creature to that point through its events component. The selection is the state that
 * links one frame to the next, and both markers follow from it. Each frame ends by moving the
 * selection marker and dropping a dead or cancelled selection.
 */
#include "creature_ai/core/ClickToMoveCreature.h"

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace lh::creatures {

namespace {

// Either marker may be absent from the scene; selecting and moving work without them.
void Show(engine::GameObject* marker, bool visible) {
    if (marker) marker->SetActive(visible);
}

} // namespace

void ClickToMoveCreature::Start() {
    viewCamera = GetComponent<engine::Camera>();
    selectionMarker = engine::GameObject::Find(CreatureTexts::SelectionMarkerName);
    destinationMarker = engine::GameObject::Find(CreatureTexts::DestinationMarkerName);
    Show(selectionMarker.get(), false);
    Show(destinationMarker.get(), false);
}

void ClickToMoveCreature::DropSelection() {
    selectedCreature = nullptr;
    Show(selectionMarker.get(), false);
    Show(destinationMarker.get(), false);
}

void ClickToMoveCreature::Update() {
    if (engine::Input::GetMouseButtonDown(0) && viewCamera) {
        const engine::InputVector3 mouse = engine::Input::mousePosition();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(viewCamera->ScreenPointToRay({mouse.x, mouse.y, 0.f}), hit, ClickRange)) {
            engine::GameObject* other = hit.collider() ? hit.collider()->gameObject() : nullptr;
            // The component must sit on the hit collider's own object. Clicking a second creature
            // switches the selection and gives no order.
            if (auto* creature = other ? other->GetComponent<CreatureAiSystem>() : nullptr) {
                selectedCreature = creature;
                Show(selectionMarker.get(), true);
            } else if (CreatureAiSystem* selected = selectedCreature.get()) {
                if (selected->events) selected->events->MoveToPosition(hit.point);
                if (destinationMarker) {
                    destinationMarker->transform()->setPosition(hit.point);
                    destinationMarker->SetActive(true);
                }
            }
        }
        // Also covers a selected creature that has been destroyed: its reference reads as empty,
        // and the markers it left are hidden on the next click.
        if (!selectedCreature) DropSelection();
    }

    if (CreatureAiSystem* selected = selectedCreature.get()) {
        if (selectionMarker)
            selectionMarker->transform()->setPosition(selected->transform()->position() +
                                                      engine::Vector3{0.f, MarkerHeight, 0.f});
        // Runs after the click handling, so a creature clicked when already dead is selected and
        // dropped within the same frame.
        if (selected->health <= 0) DropSelection();
    }

    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) DropSelection();
}

} // namespace lh::creatures
