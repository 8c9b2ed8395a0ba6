// The placements that scene travel queues on the player's next update: after a hub scene load
// (pose from the getters, course record, camera, companion, release 0.1 s later, arrival and save)
// and after the return from a content or built-in scene (the saved pose, release 0.1 s later).
#pragma once

#include "core/SceneTransitionHub.h"
#include "platform/events/Action.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace lh {

class PlayerController;

class PlayerSpawner {
public:
    // Unscaled, so a paused game still arrives.
    static constexpr float ReleaseDelay = 0.1f;
    // The companion lands this far along world z from the player.
    static constexpr float CompanionOffset = 2.f;
    static constexpr std::string_view NoPoseLog =
        "Scene arrival: the placement has no pose; the player keeps the pose it had in scene ";

    // The placement after a hub scene load, ready to be queued as the player's pending action.
    static engine::Action<> AfterLoad(int sceneIndex, SceneTransitionHub::PositionGetter position,
                                      SceneTransitionHub::RotationGetter rotation, engine::Action<> onDone);
    static engine::Action<> AfterReturn(engine::Vector3 position, engine::Quaternion rotation, engine::Action<> onDone);

    int SceneIndex = 0;
    SceneTransitionHub::PositionGetter GetPosition;
    SceneTransitionHub::RotationGetter GetRotation;
    engine::Vector3 Position{};
    engine::Quaternion Rotation{};
    engine::Action<> OnDone;

    void PlaceAfterLoad() const;
    void PlaceAfterReturn() const;

private:
    static void WarpCompanionNear(const engine::Vector3& position);
};

} // namespace lh
