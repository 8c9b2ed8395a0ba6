// Makes an ordinary object track a UI element: scaled in proportion to the element's world size and,
// optionally, kept at its centre plus an offset, both measured once by Calibrate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/ui/RectTransform.h"

namespace lh {

// Values above 3 behave like Manual.
enum class FollowMode : int32_t { Once = 0, WhenEnabled = 1, EveryFrame = 2, Manual = 3 };

struct FollowCalibration {
    engine::Vector3 referenceSize; // the element's world size at calibration
    engine::Vector3 offset;        // object position minus element centre at calibration
    engine::Vector3 baseScale;     // the object's local scale then; zero: never calibrated
};

class RectTransformFollower : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoTargetError = "RectTransformFollower: Calibrate needs a target";

    engine::Ref<engine::RectTransform> target;
    FollowMode followMode = FollowMode::Once;
    bool followPosition = true;
    bool applyOnValidate = false;
    FollowCalibration calibration;
    // The target's world corners; absent until the follower wakes.
    std::optional<std::array<engine::Vector3, 4>> corners;
    engine::Vector3 lastMin;
    engine::Vector3 lastMax;

    void Awake() override;
    void OnEnable() override;
    // Only EveryFrame follows here; any other mode switches the follower off at its first update.
    void Update() override;
    // Called by an editing tool when the settings change (a plain method headless).
    void OnValidate();

    // Logs and changes nothing without a target.
    void Calibrate();
    // Nothing without a target or before a calibration; unless forced, nothing while the corners
    // stay where the last follow found them.
    void Follow(bool force);
    void Apply(const engine::Vector3& min, const engine::Vector3& max);

    bool IsCalibrated() const;
    engine::Transform* CachedTransform();
    void CachedTransform(engine::Transform* value) { cachedTransform_ = value; }

private:
    engine::Ref<engine::Transform> cachedTransform_;
};

} // namespace lh
