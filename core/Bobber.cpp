/*
 * Start records the resting position, and each Update computes the height afresh from it, so
 * errors do not add up.
 */
#include "core/Bobber.h"

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

void Bobber::Start() {
    if (engine::GameObject* target = Target.get()) BasePosition = target->transform()->position();
    // Random::value can give 1, the offset is taken in [0, 1).
    float offset = engine::Random::value();
    Phase += offset >= 1.f ? 0.f : offset;
}

void Bobber::Update() {
    Phase += engine::Time::deltaTime() * Speed;
    engine::GameObject* target = Target.get();
    if (!target) return;
    // With the default amplitude of 0.5, phases 0.25 and 0.75 both give 0.25, rising and then
    // falling.
    target->transform()->setPosition(BasePosition + engine::Vector3::up() * engine::Mathf::PingPong(Phase, Amplitude));
}

} // namespace lh
