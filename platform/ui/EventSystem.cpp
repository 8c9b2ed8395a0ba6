// The event systems in use and the selection of the current one.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/StandaloneInputModule.h"

namespace engine {

namespace {
// Keeps the enabled event systems in a shared list whose first live entry is the current one, and
// lets only that one work. Each Update first messages the selected object, then has the input
// module process the pointer. RaycastAll gathers the hits of the active raycasters and ranks them
// with Compare. Selection changes go through SetSelectedGameObject, which is guarded by a flag
// against selecting from inside its own messages.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}
const ResetWithRuntime systemsReset{[] { Systems().clear(); }};

void Send(GameObject* go, void (Selectable::*message)()) {
    if (!engine::IsAlive(go)) return;
    for (Selectable* s : go->GetComponents<Selectable>()) (s->*message)();
}
} // namespace

EventSystem* EventSystem::current() {
    auto& list = Systems();
    std::erase_if(list, [](const Ref<EventSystem>& e) { return !e; });
    return list.empty() ? nullptr : list.front().get();
}

// Added at the end, so a system enabled earlier stays current.
void EventSystem::OnEnable() { Systems().emplace_back(this); }

void EventSystem::OnDisable() {
    if (auto* module = currentInputModule()) module->DeactivateModule();
    std::erase_if(Systems(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (selected_.get() == go) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    // Stored before the messages go out, so a handler that asks for the selection already sees the
    // new object.
    selected_ = go;
    try {
        Send(old, &Selectable::OnDeselect);
        Send(go, &Selectable::OnSelect);
    } catch (...) {
        // Without this reset, a handler that throws would leave later selections refused for good.
        selecting_ = false;
        throw;
    }
    selecting_ = false;
}

void EventSystem::Update() {
    if (current() != this) return;
    GameObject* go = selected_.get();
    if (go && go->activeInHierarchy()) {
        for (Selectable* s : go->GetComponents<Selectable>()) {
            // Caught for each selectable, so one that throws stops neither the others nor the
            // pointer processing below.
            try {
                s->OnUpdateSelected();
            } catch (...) { Debug::LogException(std::current_exception()); }
        }
    }
    // A selected object's message may have turned this system off.
    if (!isActiveAndEnabled()) return;
    if (auto* module = currentInputModule()) module->Process();
}

StandaloneInputModule* EventSystem::currentInputModule() const {
    auto* module = GetComponent<StandaloneInputModule>();
    return module && module->isActiveAndEnabled() ? module : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto* module = currentInputModule();
    return module && module->IsPointerOverGameObject(pointerId);
}

namespace {
// Negative: a before b.
int Compare(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* am = a.module.get();
    BaseRaycaster* bm = b.module.get();
    // Cameras and priorities only matter between two different raycasters that are both still
    // alive; other pairs go straight to the sorting keys of the hits.
    if (am != bm && am && bm) {
        Camera* ac = am->eventCamera();
        Camera* bc = bm->eventCamera();
        // An overlay has no event camera, so this step is skipped for it and the priorities
        // decide: its sort order of 0 beats the INT_MIN of a camera canvas.
        if (ac && bc && ac->depth != bc->depth) return ac->depth > bc->depth ? -1 : 1;
        if (am->sortOrderPriority() != bm->sortOrderPriority())
            return am->sortOrderPriority() > bm->sortOrderPriority() ? -1 : 1;
        if (am->renderOrderPriority() != bm->renderOrderPriority())
            return am->renderOrderPriority() > bm->renderOrderPriority() ? -1 : 1;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer ? -1 : 1;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder ? -1 : 1;
    // Depths are counted separately in each canvas tree, so they compare only under the same root
    // raycaster.
    if (a.depth != b.depth && am && bm && am->rootRaycaster() == bm->rootRaycaster()) return a.depth > b.depth ? -1 : 1;
    if (a.distance != b.distance) return a.distance < b.distance ? -1 : 1;
    // The index is the place in the combined list, so full ties keep the order in which the hits
    // were added.
    if (a.index != b.index) return a.index < b.index ? -1 : 1;
    return 0;
}
} // namespace

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const {
    raycastResults.clear();
    for (BaseRaycaster* r : BaseRaycaster::GetRaycasters()) r->Raycast(eventData, raycastResults);
    std::stable_sort(raycastResults.begin(), raycastResults.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return Compare(a, b) < 0; });
}

} // namespace engine
