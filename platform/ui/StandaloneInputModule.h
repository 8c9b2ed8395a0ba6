// Turns the mouse (and touches, which the input simulates as the mouse) into pointer events, once
// per frame from the event system on the same object: enter/exit as the hovered objects change,
// down to the first handler up from the hit, up and click when released over the same object,
// drags after the drag threshold and a drop under the pointer at release.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

class EventSystem;

class StandaloneInputModule : public MonoBehaviour {
public:
    static constexpr int MouseLeftId = -1;
    static constexpr int MouseRightId = -2;
    static constexpr int MouseMiddleId = -3;
    static constexpr float DoubleClickTime = 0.3f;

    EventSystem* eventSystem() const;

    // One frame of pointer work; the event system calls it from its Update.
    void Process();

    // Whether the pointer's last processed position was over any raycast hit. Finger ids (0 and
    // up) read the mouse pointer: touches reach the UI as the simulated mouse.
    bool IsPointerOverGameObject(int pointerId = MouseLeftId) const;
    // Null until that pointer was first processed. Owned by the module: valid until it deactivates.
    // Any id but the right and middle buttons' reads the left (mouse) pointer.
    PointerEventData* GetLastPointerEventData(int pointerId) const;

    // Exits everything hovered and forgets the pointers (the event system or the module turned off).
    void DeactivateModule();

    void OnDisable() override;

private:
    enum class FrameButtonState { NotChanged, Pressed, Released };

    PointerEventData& GetPointerData(int id, bool& created);
    void ProcessMousePress(PointerEventData& data, FrameButtonState state);
    void ReleaseMouse(PointerEventData& data, GameObject* currentOverGo);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    void DeselectIfSelectionChanged(GameObject* currentOverGo);

    std::array<std::unique_ptr<PointerEventData>, 3> pointers_; // left, right, middle
    std::vector<RaycastResult> raycastCache_;
};

} // namespace engine
