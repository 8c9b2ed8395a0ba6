/*
 * Plays the vehicle trip as two coroutines, a departure and an arrival, that move the vehicle
 * along curves while shaking the camera rig around the viewpoint. The departure saves the rig pose
 * and turns the focus state on; the arrival waits for scene loading to finish, plays the descent,
 * turns the focus state off and puts the saved pose back. Neither half starts the other: the
 * caller continues from the departure's onDone.
 */
#include "hub/interactables/TravelCutscene.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "core/TapInteractionInput.h"
#include "hub/player/OrbitCamera.h"
#include "lessons/TravelPanel.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"

namespace lh {

namespace {

engine::Transform* Rig() {
    OrbitCamera* rig = OrbitCamera::Instance.get();
    return rig ? rig->transform() : nullptr;
}

HubMenuController* HubMenu() {
    GameManager* root = GameManager::Instance.get();
    return root ? root->Menu.get() : nullptr;
}

} // namespace

void TravelCutscene::PlayDeparture(engine::Action<> onDone) { StartCoroutine(DepartureRoutine(std::move(onDone))); }

void TravelCutscene::PlayArrival() { StartCoroutine(ArrivalRoutine()); }

void TravelCutscene::SnapRigToViewpoint() {
    engine::Transform* rig = Rig();
    if (rig && Viewpoint) rig->SetPositionAndRotation(Viewpoint->position(), Viewpoint->rotation());
}

// Sets the whole local position, so x and z become 0 and only the height remains.
void TravelCutscene::RaiseVehicle() {
    if (Vehicle) Vehicle->transform()->setLocalPosition(engine::Vector3::up() * DepartureHeight);
}

void TravelCutscene::FocusLayerToggle(bool on) {
    const int a = engine::LayerMask::NameToLayer(FocusHiddenLayerA);
    const int b = engine::LayerMask::NameToLayer(FocusHiddenLayerB);
    OrbitCamera* orbit = OrbitCamera::Instance.get();
    // Switching off shows every layer: the mask before the trip is not remembered.
    if (engine::Camera* camera = orbit ? orbit->Camera() : nullptr)
        camera->cullingMask = on ? ~(engine::LayerMask::Bit(b) | engine::LayerMask::Bit(a)) : -1;
    // The orbit camera, the HUD and tap input all take the opposite of the focus state, and each
    // is skipped when absent.
    if (orbit) orbit->setEnabled(!on);
    if (HubMenuController* menu = HubMenu(); menu && menu->HudRoot) menu->HudRoot->SetActive(!on);
    if (TapInteractionInput* taps = TapInteractionInput::Instance.get()) taps->setInputEnabled(!on);
}

void TravelCutscene::ShakeRig(float amplitude) {
    engine::Transform* rig = Rig();
    if (!rig || !Viewpoint) return;
    const float r1 = engine::Random::Range(-1.f, 1.f);
    const float r2 = engine::Random::Range(-1.f, 1.f);
    // The offset is added to the viewpoint and not to the rig's current position, so shakes do not
    // add up to a drift. Rotation is untouched.
    rig->setPosition(Viewpoint->position() + engine::Vector3{r1 * amplitude, r2 * amplitude, 0.f});
}

void TravelCutscene::MoveVehicle(engine::Vector3 start, float height, float progress) {
    if (!Vehicle) return;
    // Clamping keeps the vehicle between start and target even if the curve overshoots. From
    // height 0 to 10, a progress of 0.5 gives 5 and 1.2 still gives 10.
    const float e = engine::Mathf::Clamp01(progress);
    Vehicle->transform()->setLocalPosition(start + (engine::Vector3::up() * height - start) * e);
}

engine::Coroutine TravelCutscene::DepartureRoutine(engine::Action<> onDone) {
    // Must come before the snap to the viewpoint, or the viewpoint itself would be saved as the
    // pose to return to.
    if (engine::Transform* rig = Rig()) {
        savedRigPosition_ = rig->position();
        savedRigRotation_ = rig->rotation();
    }
    FocusLayerToggle(true);
    SnapRigToViewpoint();
    co_await engine::WaitForSeconds{0.5f};
    if (FirstEffect) FirstEffect->Play();
    if (SecondEffect) SecondEffect->Play();

    float t = 0.f;
    const engine::Vector3 start = Vehicle ? Vehicle->transform()->localPosition() : engine::Vector3{};
    // The test includes equality, so a Duration of 0 still runs one pass, at progress 1, and puts
    // the vehicle where the curve ends.
    while (t <= Duration) {
        // Full for the first half, then down to half at the end.
        const float k = engine::Mathf::Clamp(Progress(t) - 0.5f, 0.f, 1.f);
        // At progress 0.75, k is 0.25 and the shake has 75% of its amplitude; at 1, k is 0.5 and
        // half remains.
        ShakeRig(ShakeAmplitude * (1.f - k));
        MoveVehicle(start, DepartureHeight, DepartureCurve.Evaluate(Progress(t)));
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    co_await engine::WaitForSeconds{0.5f};
    if (onDone) onDone();
}

engine::Coroutine TravelCutscene::ArrivalRoutine() {
    co_await engine::WaitWhile{[] { return SceneTransitionHub::IsLoading; }};
    if (SecondEffect) SecondEffect->Play();

    float t = 0.f;
    // The descent starts from wherever the vehicle is once loading has ended; after RaiseVehicle
    // that is DepartureHeight.
    const engine::Vector3 start = Vehicle ? Vehicle->transform()->localPosition() : engine::Vector3{};
    bool switched = false;
    while (t <= Duration) {
        ShakeRig(ShakeAmplitude * engine::Mathf::Clamp01(Progress(t)));
        MoveVehicle(start, ArrivalHeight, ArrivalCurve.Evaluate(Progress(t)));
        // With a Duration of 4 the effects swap from 3 seconds on; the flag keeps later frames
        // from starting and stopping them again.
        if (Progress(t) >= 0.75f && !switched) {
            if (FirstEffect) FirstEffect->Play();
            if (SecondEffect) SecondEffect->Stop();
            switched = true;
        }
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    co_await engine::WaitForSeconds{3.f};
    // No wait separates this from the pose restore below, so the orbit camera comes back on and
    // the rig returns in the same step.
    FocusLayerToggle(false);
    if (engine::Transform* rig = Rig()) rig->SetPositionAndRotation(savedRigPosition_, savedRigRotation_);
    if (HubMenuController* menu = HubMenu())
        if (TravelPanel* panel = menu->TravelPanel.get()) panel->ArrivingByVehicle = false;
}

} // namespace lh
