/*
 * Turns one agent's neighbourhood sums into motion. UpdateAgent adds up weighted steering terms as
 * an acceleration, applies it over the frame time and writes the new pose to the transform. The
 * steering and the sphere casts read the position, forward and velocity fields, not the transform,
 * so Initialize has to fill these before the first update, and the sums must be fresh for each
 * call.
 */
#include "scene_components/effects/FlockAgent.h"

#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Time.h"
#include "scene_components/effects/FlockViewDirections.h"

namespace lh {

using engine::Vector3;

void FlockAgent::Awake() {
    if (auto* renderer = GetComponentInChildren<engine::Renderer>()) material = renderer->material();
    cachedTransform = transform();
}

void FlockAgent::Initialize(std::shared_ptr<FlockSettings> flockSettings, engine::Transform* targetTransform) {
    settings = std::move(flockSettings);
    target = targetTransform;
    position = transform()->position();
    forward = transform()->forward();
    if (settings) velocity = forward * ((settings->minSpeed + settings->maxSpeed) / 2.f);
}

void FlockAgent::SetColour(const engine::Color& colour) {
    if (material) material->setColor(colour);
}

// Only the direction of v counts, so callers can pass unscaled sums or offsets. The result is the
// velocity change still needed, cut to maxSteer: with maxSpeed 5 and maxSteer 3, an agent moving
// at (0, 0, 3) and steered along +x needs (5, 0, -3), length about 5.83, and gets that direction
// at length 3.
Vector3 FlockAgent::SteerTowards(const Vector3& v) const {
    Vector3 w = v.normalized() * settings->maxSpeed - velocity;
    if (w.magnitude() > settings->maxSteer) w = w.normalized() * settings->maxSteer;
    return w;
}

bool FlockAgent::IsHeadingForObstacle() const {
    // Without a layer to look at, no cast can meet anything.
    if (settings->obstacleLayers.value == 0) return false;
    engine::RaycastHit hit;
    return engine::Physics::SphereCast(position, settings->agentRadius, forward, hit, settings->obstacleLookAhead,
                                       settings->obstacleLayers.value);
}

Vector3 FlockAgent::FindClearDirection() const {
    engine::Transform* own = cachedTransform ? cachedTransform.get() : transform();
    // The order matters: the list starts straight ahead and turns outwards, so the first clear
    // direction is a small turn. An enclosed agent pays for a cast along every entry.
    for (const Vector3& local : FlockViewDirections::Directions()) {
        const Vector3 direction = own->TransformDirection(local);
        engine::RaycastHit hit;
        if (!engine::Physics::SphereCast(position, settings->agentRadius, direction, hit, settings->obstacleLookAhead,
                                         settings->obstacleLayers.value))
            return direction;
    }
    return forward;
}

void FlockAgent::UpdateAgent() {
    if (!settings) return;
    const FlockSettings& s = *settings;
    Vector3 acceleration = Vector3::zero();
    if (target) acceleration = SteerTowards(target->position() - position) * s.targetWeight;
    if (flockmateCount != 0) {
        // The sum becomes a mean in place, so a second call without new sums would divide it
        // again. The heading needs no division because SteerTowards normalizes it.
        flockCentre = flockCentre / static_cast<float>(flockmateCount);
        acceleration += SteerTowards(flockHeading) * s.alignmentWeight +
                        SteerTowards(flockCentre - position) * s.cohesionWeight +
                        SteerTowards(separationHeading) * s.separationWeight;
    }
    // With the default settings this term can reach 3 * 10 = 30, while the other four together
    // reach at most 12, so avoidance wins.
    if (IsHeadingForObstacle()) acceleration += SteerTowards(FindClearDirection()) * s.obstacleAvoidWeight;

    const float dt = engine::Time::deltaTime();
    velocity += acceleration * dt;
    float speed = velocity.magnitude();
    // Without a length there is no direction to take: the agent keeps its forward.
    const Vector3 dir = speed > 0.f ? velocity / speed : forward;
    // Clamped after dir is taken, so a stopped agent leaves along its forward at minSpeed.
    speed = engine::Mathf::Clamp(speed, s.minSpeed, s.maxSpeed);
    velocity = dir * speed;

    engine::Transform* own = cachedTransform ? cachedTransform.get() : transform();
    const Vector3 moved = own->position() + velocity * dt;
    own->setPosition(moved);
    own->setForward(dir);
    position = own->parent() ? own->position() : moved;
    forward = dir;
}

} // namespace lh
