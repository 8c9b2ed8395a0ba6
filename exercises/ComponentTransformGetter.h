// The selector that turns a list of answer components into the list of their transforms.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace lh {

// Null for a missing component.
inline engine::Transform* ComponentTransformGetter(const engine::Component* x) { return x ? x->transform() : nullptr; }

} // namespace lh
