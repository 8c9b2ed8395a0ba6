// The line on the ground from the avatar to the pending lesson target: along the navigation mesh
// while walking, straight while flying, hidden near the target and whenever there is no place to go.
#pragma once

#include "core/SingletonBehaviour.h"
#include "hub/player/PlayerController.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/object/Object.h"
#include "platform/render/LineRenderer.h"

#include <span>
#include <string_view>

namespace lh {

class NavGuideLine : public SingletonBehaviour<NavGuideLine> {
public:
    static constexpr std::string_view GuideSuppressedError =
        "The guide line was held for a target that is not a location target; it shows again.";
    // Closer than this the learner sees the target without help.
    static constexpr float HideDistance = 2.f;
    static constexpr float SampleDistance = 5.f;
    static constexpr float Lift = 0.5f;

    engine::Ref<engine::LineRenderer> Line;
    engine::NavMeshPath Path;
    engine::Ref<PlayerController> Player;
    // Where the line leads; the zero vector means nowhere.
    engine::Vector3 GuideTarget{};

    void Awake() override;
    void Update() override;

    bool Suppressed() const { return suppressed_; }
    void setSuppressed(bool value) { suppressed_ = value; }

    engine::Vector3 PlayerPosition() const;
    void Redraw();
    void SetPoint(int index, const engine::Vector3& offset, std::span<const engine::Vector3> corners);

private:
    engine::Vector3 LocatePendingTarget() const;

    bool suppressed_ = false;
};

} // namespace lh
