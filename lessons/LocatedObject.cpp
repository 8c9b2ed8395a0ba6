/*
 * Gives the position a guide line leads to: the object's own, or an anchor's Point when set.
 */
#include "lessons/LocatedObject.h"

namespace lh {

engine::Vector3 LocatedObject::GetLocation() const { return transform()->position(); }

engine::Vector3 ObjectAnchor::GetLocation() const {
    if (engine::Transform* point = Point.get()) return point->position();
    return LocatedObject::GetLocation();
}

} // namespace lh
