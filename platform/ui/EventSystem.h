// Routes input to the UI: the current selection (select / deselect messages, and a per-frame
// message to the selected object, which is how typing reaches a focused input field). Disabling
// every event system blocks UI input.
//
// Pointer raycasts into the UI (hit rectangles, sort order, pointer handlers) are not here yet:
// they belong in a raycaster that this class will ask from `Update`; until then
// `IsPointerOverGameObject` is false.
#pragma once

#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {

class GameObject;

class EventSystem : public MonoBehaviour {
public:
    // The first enabled event system, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    Ref<GameObject> firstSelectedGameObject;
    bool alreadySelecting() const { return selecting_; }

    // Deselects the old object and selects the new one, each told through its selectables'
    // OnDeselect / OnSelect. Selecting from inside those messages is refused with an error.
    void SetSelectedGameObject(GameObject* go);

    bool IsPointerOverGameObject() const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

} // namespace engine
