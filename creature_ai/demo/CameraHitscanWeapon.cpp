/*
 * Aims through the camera on its own object, and reports no hit when there is none.
 */
#include "creature_ai/demo/CameraHitscanWeapon.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace lh::creatures {

void CameraHitscanWeapon::Start() {
    HitscanWeapon::Start();
    aimCamera = GetComponent<engine::Camera>();
}

bool CameraHitscanWeapon::CastAimRay(engine::RaycastHit& hit) {
    if (!aimCamera) return false;
    // Viewport coordinates run from 0 to 1, so 0.5 is the centre at any resolution.
    aimRay = aimCamera->ViewportPointToRay({0.5f, 0.5f, 0.f});
    return engine::Physics::Raycast(aimRay, hit, weaponRange);
}

} // namespace lh::creatures
