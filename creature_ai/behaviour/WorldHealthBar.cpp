// The health bar's per-frame turn toward the camera and its distance scale.
#include "creature_ai/behaviour/WorldHealthBar.h"

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace lh::creatures {

void WorldHealthBar::Update() {
    engine::Camera* camera = sceneCamera.get();
    if (!camera || !fillImage || !barCanvas) return;
    engine::Transform* canvas = barCanvas->transform();
    const engine::Quaternion q = camera->transform()->rotation();
    if (engine::Transform* root = canvas->parent())
        root->LookAt(root->position() + q * engine::Vector3::forward(), q * engine::Vector3::up());
    const float d = engine::Vector3::Distance(camera->transform()->position(), transform()->position());
    const float limit = owner ? static_cast<float>(owner->healthBarScaleLimit) : 16.f;
    const float s = 0.085f * (d < limit ? d : limit);
    canvas->setLocalScale({s, s, s});
}

} // namespace lh::creatures
