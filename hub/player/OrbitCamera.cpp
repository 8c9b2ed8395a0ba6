// The orbit camera rig: input in Update, placement in LateUpdate after the player has moved.
#include "hub/player/OrbitCamera.h"

#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/player/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace lh {

// Target must be set before this runs: the player is looked up only here, and without it a drag
// neither checks InputLocked nor sets TurnTarget.
void OrbitCamera::Awake() {
    Instance = this;
    camera_ = GetComponent<engine::Camera>();
    if (engine::Transform* target = Target.get()) player_ = target->GetComponent<PlayerController>();
    engine::SceneManager::activeSceneChanged().Add(
        engine::Action<engine::Scene, engine::Scene>(this, &OrbitCamera::OnActiveSceneChanged));
}

void OrbitCamera::OnDestroy() {
    engine::SceneManager::activeSceneChanged().Remove(
        engine::Action<engine::Scene, engine::Scene>(this, &OrbitCamera::OnActiveSceneChanged));
    if (Instance.get() == this) Instance = nullptr;
}

void OrbitCamera::OnActiveSceneChanged(engine::Scene, engine::Scene) { Dragging = false; }

engine::Vector3 OrbitCamera::GetPivot() const {
    const engine::Transform* target = Target.get();
    if (!target) return transform()->position();
    return target->position() + engine::Vector3::up() * PivotHeight;
}

void OrbitCamera::Update() { HandleMouseInput(); }

void OrbitCamera::LateUpdate() { UpdateRig(); }

void OrbitCamera::HandleMouseInput() {
    PlayerController* player = player_.get();
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::EventSystem* events = engine::EventSystem::current();
        const bool overUi = events && events->IsPointerOverGameObject();
        const bool locked = player && player->InputLocked;
        // The checks are made on the press alone, so a drag begun in the scene goes on when the
        // pointer crosses the UI.
        if (!locked && !overUi) Dragging = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) Dragging = false;
    if (!Dragging) return;

    const float x = engine::Input::GetAxis(MouseXAxis);
    if (x != 0.f) {
        // The drag turns the target, not the rig; UpdateRig then brings the camera round behind
        // it.
        if (engine::Transform* target = Target.get())
            target->Rotate(engine::Vector3(0.f, x * DragYawSpeed, 0.f), engine::Space::Self);
        // The player eases its turn animation towards this value and then overwrites it with its
        // own steering input, so it is written again on each frame the mouse moves sideways.
        if (player) player->TurnTarget = engine::Input::GetAxisRaw(MouseXAxis) * TurnTargetScale;
    }
    const float y = engine::Input::GetAxis(MouseYAxis);
    Pitch = engine::Mathf::Clamp(Pitch - y * DragPitchSpeed, MinPitch, MaxPitch);
}

void OrbitCamera::UpdateRig() {
    // While the panel is open Yaw and Pitch are not applied here. After it closes the rig resumes
    // from the old Yaw, and the lag limit below bounds how far behind it can be.
    if (ProfilePhotoPanel* panel = ProfilePhotoPanel::Instance.get(); panel && panel->IsOpen()) {
        panel->FrameAvatar();
        return;
    }
    const engine::Transform* target = Target.get();
    if (!target) return;

    const float heading = target->eulerAngles().y;
    // DeltaAngle gives the shortest signed turn, so crossing 360 causes no jump. With MaxYawLag
    // 30, Yaw 20 and heading 90, the lag of 70 is cut by setting Yaw to 60; the step below then
    // closes the rest at YawFollowSpeed degrees per second.
    if (engine::Mathf::DeltaAngle(Yaw, heading) > MaxYawLag) Yaw = heading - MaxYawLag;
    if (engine::Mathf::DeltaAngle(Yaw, heading) < -MaxYawLag) Yaw = heading + MaxYawLag;
    Yaw = engine::Mathf::MoveTowardsAngle(Yaw, heading, YawFollowSpeed * engine::Time::deltaTime());

    const engine::Quaternion rotation = engine::Quaternion::Euler(Pitch, Yaw, 0.f);
    const engine::Vector3 dir = rotation * engine::Vector3::forward();
    transform()->setRotation(rotation);

    const engine::Vector3 pivot = GetPivot();
    // The character layers are left out so that a character between pivot and camera does not pull
    // the camera in.
    const int32_t mask =
        ~(engine::LayerMask::Bit(PlayerController::CharacterLayerB) |
          engine::LayerMask::Bit(PlayerController::CharacterLayerA) | engine::LayerMask::Bit(IgnoredLayer));
    // Full distance unless the ray from the pivot back to the camera hits something: a hit at 3
    // gives 2.9, and a hit at 0.05 gives 0, which puts the camera on the pivot.
    float d = Distance;
    engine::RaycastHit hit;
    // Never behind the pivot, even when the wall is closer than the gap.
    if (engine::Physics::Raycast(pivot, -dir, hit, Distance, mask)) d = std::max(0.f, hit.distance - WallGap);
    transform()->setPosition(pivot - dir * d);

    // The near plane must stay below WallGap, or a wall just behind the camera's stopping point
    // could be clipped when the view turns along it.
    if (engine::Camera* camera = camera_.get()) camera->nearClipPlane = NearClip;
}

} // namespace lh
