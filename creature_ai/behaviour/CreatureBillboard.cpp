// The billboard's turn toward the camera and its distance scale.
#include "creature_ai/behaviour/CreatureBillboard.h"

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace lh::creatures {

void CreatureBillboard::Start() {
    engine::Transform* creature = transform()->parent();
    // A creature without this component, or a billboard without a parent, leaves system empty, and
    // Update then does nothing.
    system = creature ? creature->GetComponent<CreatureAiSystem>() : nullptr;
    viewCamera = engine::Camera::main();
    if (creature) parentScale = creature->localScale();
}

void CreatureBillboard::Update() {
    CreatureAiSystem* s = system.get();
    engine::Camera* camera = viewCamera.get();
    if (!s || !camera) return;
    if (s->cullingAllowed != 0 && s->behaviourKind != BehaviourKind::Companion) return;
    engine::Transform* self = transform();
    const engine::Quaternion q = camera->transform()->rotation();
    // The target point lies along the camera's own forward direction, so the billboard stays
    // parallel to the view plane instead of tilting toward the camera's position.
    self->LookAt(self->position() + q * engine::Vector3::forward(), q * engine::Vector3::up());
    const float d = engine::Vector3::Distance(camera->transform()->position(), self->position());
    if (d <= 15.f || d >= 40.f) return;
    const float s085 = 0.085f * d;
    // Dividing by the parent's scale cancels it: at d = 20 with a parent scale of 2, 1.7 / 2 =
    // 0.85 locally, which the parent doubles back to 1.7.
    self->setLocalScale({s085 / parentScale.x, s085 / parentScale.y, s085 / parentScale.z});
}

} // namespace lh::creatures
