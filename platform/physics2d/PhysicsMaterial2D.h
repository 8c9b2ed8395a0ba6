// Surface settings of 2D colliders: friction and bounciness (Box2D's restitution).
#pragma once

#include <string>

#include "platform/object/Object.h"

namespace engine {

class PhysicsMaterial2D : public Object {
public:
    explicit PhysicsMaterial2D(std::string name = {}) : Object(std::move(name)) {}

    float friction = 0.4f;
    float bounciness = 0.f;
};

} // namespace engine
