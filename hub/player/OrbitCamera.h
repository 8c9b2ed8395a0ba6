// The hub's third-person camera rig: follows the player from behind, turns it and tilts the view
// on a left-button drag, lags the player's turns by a bounded angle, pulls in in front of
// geometry, and leaves the framing to the photo panel while that is open.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/scene/Scene.h"

#include <string_view>

namespace lh {

class PlayerController;

class OrbitCamera : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MouseXAxis = "Mouse X";
    static constexpr std::string_view MouseYAxis = "Mouse Y";
    static constexpr float MinPitch = -12.f;
    static constexpr float MaxPitch = 12.f;
    static constexpr float WallGap = 0.1f;
    static constexpr float NearClip = 0.01f;
    static constexpr float TurnTargetScale = 25.f;
    static constexpr int IgnoredLayer = 8;

    static inline engine::Ref<OrbitCamera> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::Transform> Target;
    float Distance = 0.f;
    float PivotHeight = 0.f;
    float DragYawSpeed = 0.f;
    float DragPitchSpeed = 0.f;
    float YawFollowSpeed = 0.f;
    float MaxYawLag = 0.f;
    float Pitch = 0.f;
    float Yaw = 0.f;
    bool Dragging = false;

    engine::Camera* Camera() const { return camera_.get(); }
    PlayerController* Player() const { return player_.get(); }
    engine::Vector3 GetPivot() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // A drag never survives a change of the active scene.
    void OnActiveSceneChanged(engine::Scene from, engine::Scene to);
    void CancelDrag() { Dragging = false; }

private:
    void HandleMouseInput();
    void UpdateRig();

    engine::Ref<engine::Camera> camera_;
    engine::Ref<PlayerController> player_;
};

} // namespace lh
