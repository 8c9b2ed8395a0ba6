/*
 * Places each listed object once, at index times Spacing on x with y and z at 0: with Spacing 2,
 * index 3 lands at x = 6. An empty reference still uses up its slot.
 */
#include "hub/ObjectRowLayout.h"

#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"

namespace lh {

void ObjectRowLayout::Start() {
    for (size_t i = 0; i < Objects.size(); ++i)
        if (engine::GameObject* object = Objects[i].get())
            object->transform()->setPosition(engine::Vector3::right() * static_cast<float>(Spacing) *
                                             static_cast<float>(i));
}

} // namespace lh
