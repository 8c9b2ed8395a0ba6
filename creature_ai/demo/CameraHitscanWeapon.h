// The hitscan weapon aimed from the screen centre of its camera, with a harder death push.
#pragma once

#include "creature_ai/demo/HitscanWeapon.h"
#include "platform/math/Ray.h"

namespace engine {
class Camera;
}

namespace lh::creatures {

class CameraHitscanWeapon : public HitscanWeapon {
public:
    static constexpr int32_t DeathForce = 500;

    engine::Ray aimRay; // the last screen-centre ray
    engine::Ref<engine::Camera> aimCamera;

    void Start() override;

protected:
    bool CastAimRay(engine::RaycastHit& hit) override;
    int32_t HitDeathForce() const override { return DeathForce; }
};

} // namespace lh::creatures
