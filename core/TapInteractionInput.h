// The hub player's use of nearby objects: every frame the nearest usable object in a box in front
// of the avatar gets the focus (and the hover label its prompt); a press and release of E, or a
// click on the hover label, on that same object uses it, completing the pending lesson step first.
#pragma once

#include "hub/interactables/IInteractable.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace lh {

class TapInteractionInput : public engine::MonoBehaviour {
public:
    // Fills the hits of a pointer event, topmost first (cleared first).
    using UiRaycastFn =
        std::function<void(const engine::PointerEventData& eventData, std::vector<engine::RaycastResult>& hits)>;

    float ReachDistance = 2.f;
    int32_t InteractableLayers = ~0;
    engine::Ref<IInteractable> Focused;
    engine::Ref<IInteractable> Pressed;
    std::vector<engine::RaycastResult> UiHits;

    static inline engine::Ref<TapInteractionInput> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};
    // The current event system's raycast of all UI raycasters; without an event system nothing is hit.
    static void EventSystemRaycast(const engine::PointerEventData& eventData, std::vector<engine::RaycastResult>& hits);
    static inline UiRaycastFn UiRaycaster = &TapInteractionInput::EventSystemRaycast;
    static inline engine::ResetWithRuntime uiRaycasterReset_{UiRaycaster};

    bool InputEnabled() const { return inputEnabled_; }
    void setInputEnabled(bool value) { inputEnabled_ = value; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void UpdateFocus();
    void UseFocused();
    // Fills UiHits; true when at least one UI element was hit.
    bool RaycastUi();
    void ProcessKeyAndPointer();
    void ProcessKey();

private:
    void ProcessPointer();
    bool PointerOnTooltip();

    bool inputEnabled_ = true;
    bool focusHeld_ = false;
    std::vector<engine::Collider*> overlap_;
};

} // namespace lh
