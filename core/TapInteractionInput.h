// The hub player's use of nearby objects: every frame the nearest usable object in a box in front
// of the avatar gets the focus (and the hover label its prompt); a press and release of E, or a
// click on the hover label, on that same object uses it, completing the pending lesson step first.
#pragma once

#include "hub/interactables/IInteractable.h"
#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace lh {

class TapInteractionInput : public engine::MonoBehaviour {
public:
    // Fills the hits under a screen point, topmost first. The scene's event system provides it;
    // without one no UI element is ever hit.
    using UiRaycastFn = std::function<void(const engine::Vector2& screenPoint, std::vector<engine::GameObject*>& hits)>;

    float ReachDistance = 2.f;
    int32_t InteractableLayers = ~0;
    engine::Ref<IInteractable> Focused;
    engine::Ref<IInteractable> Pressed;
    std::vector<engine::GameObject*> UiHits;

    static inline engine::Ref<TapInteractionInput> Instance;
    static inline UiRaycastFn UiRaycaster;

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
    std::vector<engine::Collider*> overlap_;
};

} // namespace lh
