// A free fly camera: two axes move it, the mouse turns it with the pitch clamped, and it stands
// still while the run-wide look switch is off.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class PitchClampLookCamera : public engine::MonoBehaviour {
public:
    static constexpr std::string_view lookXAxis = "Mouse X";
    static constexpr std::string_view lookYAxis = "Mouse Y";
    static constexpr std::string_view forwardAxis = "Vertical";
    static constexpr std::string_view strafeAxis = "Horizontal";

    // Shared by every look camera of the run; off until another component (the showcase host) sets it.
    static inline bool lookEnabled = false;
    static inline engine::ResetWithRuntime lookEnabledReset_{lookEnabled};

    float moveSpeed = 10.f;
    float sensitivityX = 2.f; // degrees per unit of look input, not scaled by frame time
    float sensitivityY = 2.f;
    float minPitch = -60.f;
    float maxPitch = 60.f;
    float pitch = 0.f;
    float yaw = 0.f;

    void Update() override;
};

} // namespace lh
