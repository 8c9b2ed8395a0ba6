// Key-driven stepping through objects.
#include "scene_components/effects/KeyObjectToggle.h"

#include "platform/input/Input.h"
#include "platform/math/Vector3.h"

namespace lh {

void KeyObjectToggle::Update() {
    // Per frame, not per second: the spin speed follows the frame rate on purpose.
    if (spinPivot && pivot) pivot->transform()->Rotate(engine::Vector3::up(), spinDegreesPerFrame);
    if (engine::Input::GetKeyDown(nextKey)) Show(+1);
    if (engine::Input::GetKeyDown(previousKey)) Show(-1);
}

void KeyObjectToggle::Show(int step) {
    const int count = static_cast<int>(objects.size());
    if (count == 0) return;
    // An index set out of range in the scene steps from where it would wrap to.
    int index = ((currentIndex % count) + count) % count;
    if (auto* current = objects[index].get()) current->SetActive(false);
    index = (index + step + count) % count;
    currentIndex = index;
    if (auto* shown = objects[index].get()) shown->SetActive(true);
}

} // namespace lh
