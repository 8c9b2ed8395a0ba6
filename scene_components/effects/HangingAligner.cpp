// Hanging alignment.
#include "scene_components/effects/HangingAligner.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"

namespace lh {

void HangingAligner::Update() {
    // A root object hangs from the world, whose up is the world's.
    engine::Transform* parent = transform()->parent();
    const engine::Vector3 parentUp = parent ? parent->up() : engine::Vector3::up();
    transform()->setLocalRotation(engine::Quaternion::FromToRotation(-parentUp, engine::Vector3::down()));
}

} // namespace lh
