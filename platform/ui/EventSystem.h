// Routes input to the UI: the current selection (select / deselect messages, and a per-frame
// message to the selected object, which is how typing reaches a focused input field), and the
// pointer through the StandaloneInputModule on the same object, driven from Update. Only the
// current event system works; disabling every event system blocks UI input.
#pragma once

#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {

class GameObject;
class PointerEventData;
class StandaloneInputModule;
struct RaycastResult;

class EventSystem : public MonoBehaviour {
public:
    // The first enabled event system, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    Ref<GameObject> firstSelectedGameObject;
    bool alreadySelecting() const { return selecting_; }

    // Deselects the old object and selects the new one, each told through its selectables'
    // OnDeselect / OnSelect, at once. Selecting from inside those messages is refused with an error;
    // an exception from one reaches the caller. Selecting the selection again does nothing.
    void SetSelectedGameObject(GameObject* go);

    // Pixels a pressed pointer moves before a drag begins.
    int pixelDragThreshold = 10;

    // The module on this object; null when there is none or it is disabled.
    StandaloneInputModule* currentInputModule() const;

    // Every raycaster's hits at the pointer's position into `raycastResults` (cleared first),
    // topmost first: by camera depth, the raycasters' priorities (overlay canvases by sort order),
    // the hits' sort order, draw depth within one canvas tree, then distance.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const;

    // Whether the pointer was over a raycast hit when the input module last looked (mouse by
    // default); false without an input module.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

} // namespace engine
