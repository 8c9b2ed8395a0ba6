// The auto rotator's per-frame turn.
#include "scene_components/ui_capture/AutoRotator.h"

#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"

namespace lh {

void AutoRotator::Update() {
    engine::Transform* t = CachedTransform();
    if (!t) return;
    // Applied on the right: the object turns about its own axes in either space.
    const engine::Quaternion delta = engine::Quaternion::Euler(eulerSpeed * engine::Time::deltaTime());
    if (useLocalSpace) t->setLocalRotation(t->localRotation() * delta);
    else t->setRotation(t->rotation() * delta);
}

} // namespace lh
