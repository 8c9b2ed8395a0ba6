// The world bounds of a 2D collider, read from its shape in the 2D world.
#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace engine {

Bounds Collider2D::bounds() const {
    if (!fixture_ || !physics2d::PhysicsWorld2D::Has(generation_)) return Bounds(Vector3::zero(), Vector3::zero());
    // The fixture's own box is the broad phase's enlarged one; the shape's is the tight box.
    const b2Shape* shape = fixture_->GetShape();
    const b2Transform& xf = fixture_->GetBody()->GetTransform();
    b2AABB box;
    shape->ComputeAABB(&box, xf, 0);
    for (int32 child = 1; child < shape->GetChildCount(); ++child) {
        b2AABB more;
        shape->ComputeAABB(&more, xf, child);
        box.Combine(more);
    }
    const b2Vec2 centre = box.GetCenter();
    const b2Vec2 size = box.upperBound - box.lowerBound;
    return Bounds(Vector3(centre.x, centre.y, worldZ()), Vector3(size.x, size.y, 0.f));
}

} // namespace engine
