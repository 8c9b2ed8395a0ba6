/*
 * Carries a lesson object through one use, from the tap to the closing of the info panel. Interact
 * marks it busy, then Focus switches the orbit camera off, queues PlaceForFocus as the player's
 * pending action and subscribes to the panel's closing. OnFocusClosed ends the use by dropping
 * that subscription and giving input and camera back. Meanwhile Update keeps the markers in step
 * with CanInteract and turns the object.
 */
#include "hub/interactables/CameraFocus.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SectionedInfoPanel.h"
#include "core/TapInteractionInput.h"
#include "hub/player/OrbitCamera.h"
#include "hub/player/PlayerController.h"
#include "lessons/LessonController.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/runtime/Time.h"
#include "platform/tween/DOTween.h"

#include <algorithm>

namespace lh {

SectionedInfoPanel* CameraFocus::InfoPanel() const {
    GameManager* hub = GameManager::Instance.get();
    HubMenuController* menu = hub ? hub->Menu.get() : nullptr;
    return menu ? menu->InfoPanel.get() : nullptr;
}

bool CameraFocus::IsPendingTarget() const { return LessonController::Pending.Target.get() == GetLessonTarget(); }

void CameraFocus::Start() {
    if (engine::Transform* child = transform()->Find(MarkerChildName))
        for (engine::Renderer* renderer : child->GetComponentsInChildren<engine::Renderer>(true))
            Markers.emplace_back(renderer);
    // Taken once, before Update turns the object, so there is a direction to return to when it is
    // no longer busy.
    StartFacing = transform()->forward();
    SetMarkersActive(false);
    if (HideUnlessTarget && !IsPendingTarget()) gameObject()->SetActive(false);
}

void CameraFocus::Update() {
    // A step that points at another object standing for the same place hides this one.
    if (HideUnlessTarget && Target) {
        // A pending target of another type casts to null and leaves this object showing. Only a
        // different target with the same scene and name hides it.
        auto* pending = dynamic_cast<const ObjectLocationTarget*>(LessonController::Pending.Target.get());
        if (pending && pending != Target.get() && pending->Scene == Target->Scene &&
            pending->name() == Target->name()) {
            gameObject()->SetActive(false);
            return;
        }
    }
    SetMarkersActive(CanInteract());

    engine::Vector3 facing = StartFacing;
    if (Busy) {
        if (PlayerController* player = GameManager::CurrentPlayer()) {
            facing = player->transform()->position() - transform()->position();
            // Dropping the height keeps the object upright while it turns to the player.
            facing.y = 0.f;
        }
    }
    // A player exactly above or at the object gives no direction to look in, so the rotation stays
    // as it is.
    if (facing.sqrMagnitude() == 0.f) return;
    const engine::Quaternion current = transform()->rotation();
    const engine::Quaternion target = engine::Quaternion::LookRotation(facing);
    const float angle = engine::Quaternion::Angle(current, target);
    // The fraction is this frame's step over the angle left: at 180 degrees per second, 0.02
    // seconds and 90 degrees to go it is 3.6 / 90 = 0.04. Capping it at 1 prevents overshoot, and
    // skipping a zero angle avoids dividing by it.
    if (angle != 0.f)
        transform()->setRotation(engine::Quaternion::SlerpUnclamped(
            current, target, std::min(1.f, engine::Time::deltaTime() * TurnSpeed / angle)));
}

bool CameraFocus::CanInteract() const { return Available && enabled() && !Busy && IsPendingTarget(); }

void CameraFocus::Interact() {
    // Either flag alone makes CanInteract false, so the object can't be used again until
    // OnFocusClosed resets both.
    Busy = true;
    Available = false;
    Focus();
}

void CameraFocus::SetMarkerColour(const engine::Color& colour) {
    for (const engine::Ref<engine::Renderer>& marker : Markers)
        if (engine::Renderer* renderer = marker.get())
            if (auto material = renderer->material()) material->setColor(colour);
}

void CameraFocus::SetMarkersActive(bool active) {
    for (const engine::Ref<engine::Renderer>& marker : Markers)
        if (engine::Renderer* renderer = marker.get()) renderer->gameObject()->SetActive(active);
}

void CameraFocus::Focus() {
    if (OrbitCamera* orbit = OrbitCamera::Instance.get()) orbit->setEnabled(false);
    // Replaces a placement not yet run: the focus pose wins.
    PlayerController::PendingAction.Set(engine::Action<>(this, &CameraFocus::PlaceForFocus));
    if (SectionedInfoPanel* panel = InfoPanel()) panel->Closed.Add(engine::Action<>(this, &CameraFocus::OnFocusClosed));
}

void CameraFocus::PlaceForFocus() {
    PlayerController* player = GameManager::CurrentPlayer();
    if (!player) return;
    // The player is disabled while it is being placed; the delayed call at the end enables it
    // again.
    player->setEnabled(false);
    const engine::Vector3 object = transform()->position();
    engine::Transform* body = player->transform();
    body->setPosition(object + transform()->forward().normalized() * PlayerDistance);
    body->LookAt(object);

    const engine::Vector3 d = body->position() - object;
    const float half = d.magnitude() * 0.5f;
    engine::Vector3 flat(d.x, 0.f, d.z);
    flat = flat.magnitude() > 0.00001f ? flat.normalized() : engine::Vector3{};
    const engine::Vector3 side = engine::Vector3::Cross(flat, engine::Vector3::down()).normalized();
    if (OrbitCamera* orbit = OrbitCamera::Instance.get()) {
        engine::Transform* rig = orbit->transform();
        // With the object at the origin facing +z, the player stands at (0, 0, 2), half is 1 and
        // side is (1, 0, 0). The rig goes to (2, 1, 1) and looks at (0, 0.5, 1), a little above
        // the midpoint of the two.
        rig->setPosition(object + engine::Vector3::up() + flat * half + side * RigSideDistance);
        rig->LookAt((body->position() + object) * 0.5f + engine::Vector3::up() * 0.5f);
    }
    // The callback holds a reference rather than the raw pointer and checks it, as the player may
    // be gone when the delay ends.
    engine::Ref<PlayerController> released(player);
    engine::DOVirtual::DelayedCall(PlayerReleaseDelay, engine::Action<>([released] {
                                       if (PlayerController* p = released.get()) p->setEnabled(true);
                                   }));
}

void CameraFocus::OnFocusClosed() {
    Busy = false;
    // Unsubscribing keeps a later closing of the same panel from ending a use that never began.
    if (SectionedInfoPanel* panel = InfoPanel())
        panel->Closed.Remove(engine::Action<>(this, &CameraFocus::OnFocusClosed));
    if (TapInteractionInput* taps = TapInteractionInput::Instance.get()) taps->setInputEnabled(true);
    Available = true;
    if (OrbitCamera* orbit = OrbitCamera::Instance.get()) orbit->setEnabled(true);
}

} // namespace lh
