// A camera that orbits a target with the mouse, zooms with the wheel and pulls in when something
// stands between it and the target.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace lh {

class MouseOrbitCamera : public engine::MonoBehaviour {
public:
    static constexpr std::string_view lookXAxis = "Mouse X";
    static constexpr std::string_view lookYAxis = "Mouse Y";
    static constexpr std::string_view zoomAxis = "Mouse ScrollWheel";

    engine::Ref<engine::Transform> target; // nothing happens while empty
    // The pull-in of a blocked view is stored, so this can dip below distanceMin (even below 0)
    // for one frame; the next frame's zoom clamp lifts it again.
    float distance = 5.f;
    float xSpeed = 120.f;
    float ySpeed = 120.f;
    float yMinLimit = -20.f;
    float yMaxLimit = 80.f;
    float distanceMin = 0.5f;
    float distanceMax = 15.f;
    engine::Ref<engine::Rigidbody> body;
    float x = 0.f; // yaw, degrees
    float y = 0.f; // pitch, degrees

    void Start() override;
    void LateUpdate() override;
    // Wraps once into -360..360, then clamps.
    static float ClampAngle(float angle, float min, float max);
};

} // namespace lh
