// A timed ray, from the camera centre or from an origin object, that damages the creature it hits
// and shows the damage as combat text; a miss tries again the next frame.
#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Camera;
}

namespace lh::creatures {

class CameraRayInteractor : public engine::MonoBehaviour {
public:
    static constexpr int32_t DeathForce = 400;

    float rayRange = 4.f;
    float rayInterval = 1.f;
    int32_t minDamage = 5;
    int32_t maxDamage = 10; // inclusive here
    int32_t rayMode = 0;    // 0 the camera centre, 1 the origin object
    engine::Ref<engine::GameObject> rayOrigin;
    engine::Ref<engine::Camera> rayCamera;
    engine::Ray ray;
    engine::RaycastHit hit;
    float rayTimer = 0.f;
    engine::Color debugLineColor{0.f, 1.f, 0.f, 1.f}; // editor lines only

    void Update() override;
};

} // namespace lh::creatures
