// The cameras behind a pointer's hits, and a readable dump for logs.
#include "platform/ui/PointerEventData.h"

#include <sstream>

#include "platform/ui/BaseRaycaster.h"

namespace engine {

namespace {
// Null when the hit has no raycaster, as in a cleared result, or when the raycaster itself reports
// no camera.
Camera* CameraOf(const RaycastResult& r) {
    BaseRaycaster* m = r.module.get();
    return m ? m->eventCamera() : nullptr;
}
// Lets the dump print empty references as "null" instead of reading a name through them.
std::string NameOf(const Ref<GameObject>& go) { return go ? go->name() : std::string("null"); }
} // namespace

Camera* PointerEventData::enterEventCamera() const { return CameraOf(pointerCurrentRaycast); }
// Comes from the hit stored for the press, so it can differ from the enter camera once the pointer
// has moved over another raycaster's objects.
Camera* PointerEventData::pressEventCamera() const { return CameraOf(pointerPressRaycast); }

std::string PointerEventData::ToString() const {
    std::ostringstream s;
    // One field per line, with no line break after the last, so the caller decides how the text
    // ends.
    s << "Position: (" << position.x << ", " << position.y << ")\n"
      << "delta: (" << delta.x << ", " << delta.y << ")\n"
      << "eligibleForClick: " << (eligibleForClick ? "True" : "False") << "\n"
      << "pointerEnter: " << NameOf(pointerEnter) << "\n"
      << "pointerPress: " << NameOf(pointerPress) << "\n"
      << "lastPointerPress: " << NameOf(lastPress) << "\n"
      << "pointerDrag: " << NameOf(pointerDrag) << "\n"
      << "Use Drag Threshold: " << (useDragThreshold ? "True" : "False") << "\n"
      << "Current Raycast: " << NameOf(pointerCurrentRaycast.gameObject) << "\n"
      << "Press Raycast: " << NameOf(pointerPressRaycast.gameObject);
    return s.str();
}

} // namespace engine
