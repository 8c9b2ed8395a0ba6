// A 2D circle collider: `radius` in local units, scaled by the larger of the object's x and y scale.
#pragma once

#include "platform/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float value);

    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

protected:
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Vector2& scale,
                             const Vector2& centre) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
