// A 2D box collider: `size` in the object's local units, around the offset.
#pragma once

#include "platform/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void setSize(const Vector2& value);

    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

protected:
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Vector2& scale,
                             const Vector2& centre) const override;

private:
    Vector2 size_{1, 1};
};

} // namespace engine
