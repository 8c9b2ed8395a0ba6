// The pointer side of the event system.
#include "platform/ui/StandaloneInputModule.h"

#include <algorithm>

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Selectable.h"

namespace engine {

namespace {

// Turns each frame's mouse state into pointer events for the UI. Process raycasts once, with the
// left pointer, then handles press, hover and drag for it; the right and middle pointers take over
// its position and hit and handle only press and drag. Each button's data stays in pointers_
// between frames, because drag and release act on what the press recorded there. DeactivateModule
// sends the outstanding exits and drops that data, and the next Process creates it afresh.
int Slot(int pointerId) {
    if (pointerId == StandaloneInputModule::MouseRightId) return 1;
    if (pointerId == StandaloneInputModule::MouseMiddleId) return 2;
    return 0;
}

// Returns the nearest ancestor the two share, where an object counts as its own ancestor: for a
// parent and its child it is the parent. Null when either is null or they sit in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

bool ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

// The selectable a press would select: the first enabled one up from the hit.
GameObject* SelectHandler(GameObject* go) {
    for (Transform* t = engine::IsAlive(go) ? go->transform() : nullptr; t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return t->gameObject();
    return nullptr;
}

} // namespace

EventSystem* StandaloneInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

PointerEventData* StandaloneInputModule::GetLastPointerEventData(int pointerId) const {
    return pointers_[static_cast<size_t>(Slot(pointerId))].get();
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

PointerEventData& StandaloneInputModule::GetPointerData(int id, bool& created) {
    auto& slot = pointers_[static_cast<size_t>(Slot(id))];
    // Tells Process that the pointer is new and has no earlier position to measure a delta from.
    created = !slot;
    if (created) {
        slot = std::make_unique<PointerEventData>(eventSystem());
        slot->pointerId = id;
    }
    return *slot;
}

void StandaloneInputModule::Process() {
    EventSystem* es = eventSystem();
    if (!es || !isActiveAndEnabled()) return;
    // Brings the canvases up to date before the raycast below tests against them.
    Canvas::ForceUpdateCanvases();

    bool created = false;
    PointerEventData& left = GetPointerData(MouseLeftId, created);
    left.Reset();
    InputVector3 mouse = Input::mousePosition();
    Vector2 pos(mouse.x, mouse.y);
    // Starting at the mouse makes the first delta zero instead of a jump from the default
    // position.
    if (created) left.position = pos;
    if (Cursor::lockState() == CursorLockMode::Locked) {
        // A locked cursor points nowhere.
        left.position = Vector2(-1.f, -1.f);
        left.delta = Vector2(0, 0);
    } else {
        left.delta = pos - left.position;
        left.position = pos;
    }
    InputVector2 scroll = Input::mouseScrollDelta();
    left.scrollDelta = Vector2(scroll.x, scroll.y);
    left.button = PointerEventData::InputButton::Left;
    es->RaycastAll(left, raycastCache_);
    left.pointerCurrentRaycast = raycastCache_.empty() ? RaycastResult{} : raycastCache_.front();
    raycastCache_.clear();

    auto stateOf = [](int button) {
        if (Input::GetMouseButtonDown(button)) return FrameButtonState::Pressed;
        if (Input::GetMouseButtonUp(button)) return FrameButtonState::Released;
        return FrameButtonState::NotChanged;
    };

    // The press goes first because it records the drag handler and press position that ProcessDrag
    // reads.
    ProcessMousePress(left, stateOf(0));
    ProcessMove(left);
    ProcessDrag(left);

    const std::pair<int, PointerEventData::InputButton> others[] = {
        {MouseRightId, PointerEventData::InputButton::Right}, {MouseMiddleId, PointerEventData::InputButton::Middle}};
    for (auto [id, button] : others) {
        // A handler above may have turned the module off.
        if (!pointers_[0]) return;
        PointerEventData& data = GetPointerData(id, created);
        data.Reset();
        data.position = pointers_[0]->position;
        data.delta = pointers_[0]->delta;
        data.scrollDelta = pointers_[0]->scrollDelta;
        data.pointerCurrentRaycast = pointers_[0]->pointerCurrentRaycast;
        // ProcessMove runs for the left pointer only; with its entered object copied here,
        // ReleaseMouse compares against what is really hovered.
        data.pointerEnter = pointers_[0]->pointerEnter;
        data.button = button;
        // The button's enum value doubles as the button number that Input is asked for.
        ProcessMousePress(data, stateOf(static_cast<int>(button)));
        ProcessDrag(data);
    }
}

void StandaloneInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo) {
    EventSystem* es = eventSystem();
    if (!es) return;
    // A press on the selected control or a plain child of it keeps the selection. A press on empty
    // space finds no handler and clears whatever was selected.
    if (SelectHandler(currentOverGo) != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr);
}

void StandaloneInputModule::ProcessMousePress(PointerEventData& data, FrameButtonState state) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.get();
    if (state == FrameButtonState::Pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2(0, 0);
        data.dragging = false;
        // Set back to true before InitializePotentialDrag goes out, so a drag handler that turns
        // it off there does so for this press only.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Comes before PointerDown, in which the pressed control may select itself; afterwards it
        // could undo that new selection.
        DeselectIfSelectionChanged(currentOverGo);

        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::PointerDown);
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // No down handler: the click handler still counts as the pressed object.
        if (!newPressed) newPressed = newClick;

        float time = Time::unscaledTime();
        // Counts from press to press on the same object, in unscaled time so that the time scale
        // has no effect. Presses at 1.0 and 1.2 s give a count of 2; one at 1.6 s is 0.4 s after
        // the last and starts again at 1.
        if (newPressed && data.lastPress == newPressed && time - data.clickTime < DoubleClickTime) ++data.clickCount;
        else data.clickCount = 1;
        data.pointerPress = newPressed;
        data.lastPress = newPressed;
        data.rawPointerPress = currentOverGo;
        data.pointerClick = newClick;
        data.clickTime = time;

        // Found at the press, although no drag has begun: ProcessDrag uses this object even after
        // the pointer has left it.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (data.pointerDrag)
            ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::InitializePotentialDrag);
    }
    if (state == FrameButtonState::Released) ReleaseMouse(data, currentOverGo);
}

void StandaloneInputModule::ReleaseMouse(PointerEventData& data, GameObject* currentOverGo) {
    ExecuteEvents::Execute(data.pointerPress.get(), data, ExecuteEvents::PointerUp);

    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // Compares the click handlers and not the objects hit, so pressing one child of a button and
    // releasing over another still clicks it.
    if (data.pointerClick && data.pointerClick == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(data.pointerClick.get(), data, ExecuteEvents::PointerClick);
    // Drop goes to the object under the pointer or an ancestor, EndDrag to the dragged one. Drop
    // is sent first, while pointerDrag and dragging are still set for the receiver to read.
    if (data.pointerDrag && data.dragging) ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::Drop);

    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;

    if (data.pointerDrag && data.dragging) ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::EndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;

    // What was held under a drag is entered now.
    if (currentOverGo != data.pointerEnter.get()) {
        // Passing null first exits everything and clears pointerEnter, so the second call finds no
        // common root and enters the new object and all its ancestors.
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
    GameObject* target =
        Cursor::lockState() == CursorLockMode::Locked ? nullptr : data.pointerCurrentRaycast.gameObject.get();
    // A null target, from a locked cursor or no hit, exits everything hovered.
    HandlePointerExitAndEnter(data, target);
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
    // A pointer held still sends no Drag, even in the middle of a drag.
    if (!data.IsPointerMoving() || Cursor::lockState() == CursorLockMode::Locked || !data.pointerDrag) return;
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.f;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::BeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag ends the press of anything else: it will not be clicked.
    if (data.pointerPress != data.pointerDrag) {
        // For example, a button pressed inside a scroll view gets its PointerUp as the view starts
        // to drag. Its pointerClick stays set, so it is the cleared eligibleForClick that stops
        // the click at release.
        ExecuteEvents::Execute(data.pointerPress.get(), data, ExecuteEvents::PointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag.get(), data, ExecuteEvents::Drag);
}

void StandaloneInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    // Nothing entered before, or nothing now: every hovered object is left.
    if (!newEnterTarget || !data.pointerEnter) {
        // The list is moved out before any message goes out, so a handler that changes
        // data.hovered cannot disturb this loop. The clear gives the moved-from vector a definite
        // empty state.
        std::vector<Ref<GameObject>> left = std::move(data.hovered);
        data.hovered.clear();
        for (auto& go : left) ExecuteEvents::Execute(go.get(), data, ExecuteEvents::PointerExit);
        if (!newEnterTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == newEnterTarget) return;

    // Objects from the common root upwards stay hovered and get no message. Moving from B to its
    // sibling C under A exits B and enters C, while A hears nothing.
    GameObject* commonRoot = CommonRoot(data.pointerEnter.get(), newEnterTarget);
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) break;
            GameObject* go = t->gameObject();
            ExecuteEvents::Execute(go, data, ExecuteEvents::PointerExit);
            auto it = std::find_if(data.hovered.begin(), data.hovered.end(),
                                   [go](const Ref<GameObject>& h) { return h.get() == go; });
            if (it != data.hovered.end()) data.hovered.erase(it);
        }
    }
    // Set before the enter messages, so their handlers already see the new object.
    data.pointerEnter = newEnterTarget;
    // Without a common root the walk runs to the top of the tree. When the target is itself the
    // common root, as in moving from a child to its parent, nothing is entered again.
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), data, ExecuteEvents::PointerEnter);
        data.hovered.emplace_back(t->gameObject());
    }
}

void StandaloneInputModule::DeactivateModule() {
    // All exits go out before any pointer data is freed, as each message carries a reference to
    // that data.
    for (auto& p : pointers_)
        if (p) HandlePointerExitAndEnter(*p, nullptr);
    for (auto& p : pointers_) p.reset();
}

void StandaloneInputModule::OnDisable() { DeactivateModule(); }

} // namespace engine
