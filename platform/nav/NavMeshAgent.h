// The agent that moves an object on the active navigation mesh. Here so far: the enabled switch
// and the teleport onto the mesh; paths and steering come with the agents that walk.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    // How far from the mesh a warp target may lie and still land on it.
    float height = 2.f;

    // Puts the agent at the mesh point nearest `position` (within `height`); false, and the agent
    // left where it was, when it is disabled or no mesh lies that close.
    bool Warp(const Vector3& position);
};

} // namespace engine
