// The scripted vehicle trip of a hub scene: the camera rig jumps to a viewpoint, the vehicle lifts
// off while the view shakes; after the scene change the vehicle comes down at the destination with
// a growing shake, then the rig returns. During it the hub is in a focus state: two layers hidden
// from the rig camera, the orbit camera still, the on-screen controls hidden, taps ignored.
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/events/Action.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"

#include <string_view>

namespace lh {

class TravelCutscene : public engine::MonoBehaviour {
public:
    // The layers the focus state hides from the rig camera.
    static constexpr std::string_view FocusHiddenLayerA = "Player";
    static constexpr std::string_view FocusHiddenLayerB = "Companion";

    engine::Ref<engine::GameObject> Vehicle; // moved by its local position
    engine::Ref<engine::Transform> Viewpoint;
    engine::Ref<engine::ParticleSystem> FirstEffect;
    engine::Ref<engine::ParticleSystem> SecondEffect;
    float Duration = 0.f;
    engine::AnimationCurve DepartureCurve;
    float DepartureHeight = 0.f;
    engine::AnimationCurve ArrivalCurve;
    float ArrivalHeight = 0.f;
    float ShakeAmplitude = 0.2f;

    // onDone may be empty; the rig stays at the viewpoint and the focus state on afterwards.
    void PlayDeparture(engine::Action<> onDone);
    void PlayArrival();
    void SnapRigToViewpoint();
    void RaiseVehicle();
    static void FocusLayerToggle(bool on);

private:
    engine::Coroutine DepartureRoutine(engine::Action<> onDone);
    engine::Coroutine ArrivalRoutine();
    // The rig at the viewpoint, shaken in x and y by up to `amplitude`.
    void ShakeRig(float amplitude);
    void MoveVehicle(engine::Vector3 start, float height, float progress);
    // Elapsed time over the duration; a duration of 0 or less is over at once.
    float Progress(float t) const { return Duration > 0.f ? t / Duration : 1.f; }

    // The rig pose before the last departure, restored by the arrival.
    engine::Vector3 savedRigPosition_{};
    engine::Quaternion savedRigRotation_ = engine::Quaternion::identity();
};

} // namespace lh
