// Local Z spinning.
#include "scene_components/effects/SpinZ.h"

#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

void SpinZ::Update() { transform()->Rotate(0.f, 0.f, spinSpeed * engine::Time::deltaTime()); }

} // namespace lh
