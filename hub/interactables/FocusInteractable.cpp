/*
 * Runs a look-closer interaction: using the stand opens the selection list screen and glides the
 * camera rig to a focus pose, and closing the list glides it back. Interact subscribes
 * OnListClosed to the screen and BeginFocus stores the rig pose, which OnListClosed later uses as
 * its destination. Both directions share FocusLerp, which owns switching the orbit camera off and
 * on.
 */
#include "hub/interactables/FocusInteractable.h"

#include "hub/interactables/TravelCutscene.h"
#include "hub/player/OrbitCamera.h"
#include "lessons/SelectionListScreen.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"

namespace lh {

namespace {
void SetRigCullingMask(int32_t mask) {
    OrbitCamera* orbit = OrbitCamera::Instance.get();
    if (engine::Camera* camera = orbit ? orbit->Camera() : nullptr) camera->cullingMask = mask;
}
} // namespace

// The catalog's name is used as it is, even when empty; the default prompt stands in only when no
// catalog is set.
std::string FocusInteractable::GetPromptText() const {
    const CompanionCatalog* catalog = Entry.get();
    return catalog ? catalog->DisplayName : std::string(DefaultFocusPrompt);
}

void FocusInteractable::Interact() {
    SelectionListScreen* screen = SelectionListScreen::Instance.get();
    if (!screen) {
        engine::Debug::LogError(NoScreenLog);
        return;
    }
    screen->OpenEntry(Entry.get());
    screen->Closed.Add(engine::Action<>(this, &FocusInteractable::OnListClosed));
    BeginFocus();
}

// The pose is saved before the glide starts, since the way back depends on it. Without a
// FocusPoint both ends of the glide are the current pose, so the rig holds still.
void FocusInteractable::BeginFocus() {
    OrbitCamera* orbit = OrbitCamera::Instance.get();
    if (!orbit) return;
    engine::Transform* rig = orbit->transform();
    savedRigPosition_ = rig->position();
    savedRigRotation_ = rig->rotation();
    engine::Transform* focus = FocusPoint.get();
    StartCoroutine(FocusLerp(true, rig->position(), focus ? focus->position() : rig->position(), rig->rotation(),
                             focus ? focus->rotation() : rig->rotation()));
    // The first layer the travel cutscene hides: the avatar would stand in front of the stand.
    SetRigCullingMask(~engine::LayerMask::GetMask(TravelCutscene::FocusHiddenLayerA));
}

void FocusInteractable::OnListClosed() {
    if (OrbitCamera* orbit = OrbitCamera::Instance.get()) {
        engine::Transform* rig = orbit->transform();
        StartCoroutine(FocusLerp(false, rig->position(), savedRigPosition_, rig->rotation(), savedRigRotation_));
    }
    // -1 has every bit set, so all layers show again whatever the mask was before.
    SetRigCullingMask(-1);
    if (SelectionListScreen* screen = SelectionListScreen::Instance.get())
        screen->Closed.Remove(engine::Action<>(this, &FocusInteractable::OnListClosed));
}

engine::Coroutine FocusInteractable::FocusLerp(bool towardsFocus, engine::Vector3 from, engine::Vector3 to,
                                               engine::Quaternion fromRotation, engine::Quaternion toRotation) {
    float t = 0.f;
    if (towardsFocus)
        if (OrbitCamera* orbit = OrbitCamera::Instance.get()) orbit->setEnabled(false);
    // With a Duration of 0.8, t = 0.4 samples the curve at 0.5. A Duration of 0 skips the loop,
    // and with it the division, and goes straight to the end pose.
    while (t < Duration) {
        const float c = Curve.Evaluate(t / Duration);
        if (OrbitCamera* orbit = OrbitCamera::Instance.get()) {
            orbit->transform()->setPosition(from + (to - from) * engine::Mathf::Clamp(c, 0.f, 1.f));
            orbit->transform()->setRotation(engine::Quaternion::Lerp(fromRotation, toRotation, c));
        }
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    // The last sample falls short of Duration, so the exact end pose is set here, before the orbit
    // camera resumes on the way back.
    if (OrbitCamera* orbit = OrbitCamera::Instance.get()) {
        orbit->transform()->setPosition(to);
        orbit->transform()->setRotation(toRotation);
        if (!towardsFocus) orbit->setEnabled(true);
    }
}

} // namespace lh
