// The collision messages' pass, run by the physics world after its trigger pass. Internal to
// platform/physics.
#pragma once

namespace engine::physics {

void StepCollisions();

} // namespace engine::physics
