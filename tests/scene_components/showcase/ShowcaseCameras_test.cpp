// The showcase cameras: the orbit camera's angle wrap and pull-in, the look camera's switch and clamp.
#include "tests/support/EngineTest.h"

#include "platform/input/InputDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scene_components/showcase/MouseOrbitCamera.h"
#include "scene_components/showcase/PitchClampLookCamera.h"

namespace {

using engine::GameObject;
using engine::InputDevice;
using engine::Vector3;
using lh::MouseOrbitCamera;
using lh::PitchClampLookCamera;

// Moves two camera components by setting input axes and stepping frames, then reads back their
// public angles, distance and transform. The angles carry over from one step to the next, so
// expectations after a later step build on the earlier ones. The look camera also depends on a
// static switch, which has to be on before its axes have an effect.
class ShowcaseCamerasTest : public lh::test::EngineTest {};

TEST_F(ShowcaseCamerasTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    };
    // With limits of -20 and 80, -370 gains one turn and becomes -10, and 370 loses one and
    // becomes 10. 100 and -30 need no turn and stop at the nearer limit.
    for (const Case& c : {Case{-370.f, -10.f}, Case{370.f, 10.f}, Case{100.f, 80.f}, Case{-30.f, -20.f},
                          Case{45.f, 45.f}, Case{-740.f, -20.f}})
        EXPECT_FLOAT_EQ(MouseOrbitCamera::ClampAngle(c.angle, -20.f, 80.f), c.expected) << c.angle;
}

TEST_F(ShowcaseCamerasTest, OrbitTakesItsAnglesFromTheTransformAndFreezesItsBody) {
    auto* go = GameObject::Create("Camera");
    go->transform()->setEulerAngles(Vector3(30.f, 45.f, 0.f));
    auto* body = go->AddComponent<engine::Rigidbody>();
    auto* orbit = go->AddComponent<MouseOrbitCamera>();
    Step();
    // The components cross over: the Euler y of 45 arrives in x, and the Euler x of 30 in y.
    EXPECT_NEAR(orbit->x, 45.f, 1e-3f);
    EXPECT_NEAR(orbit->y, 30.f, 1e-3f);
    EXPECT_TRUE(body->freezeRotation());
    // No target: nothing moves.
    EXPECT_TRUE(go->transform()->position().Equals(Vector3::zero()));
}

TEST_F(ShowcaseCamerasTest, YawSpeedGrowsWithDistance) {
    auto* target = GameObject::Create("Target");
    auto* orbit = GameObject::Create("Camera")->AddComponent<MouseOrbitCamera>();
    orbit->target = target->transform();
    orbit->distance = 10.f;
    InputDevice::SetAxis(MouseOrbitCamera::lookXAxis, 0.5f);
    InputDevice::SetAxis(MouseOrbitCamera::lookYAxis, 0.5f);
    Step();
    // 0.5 * 120 * 10 * 0.02 is 12, while the second axis leaves the distance out and turns the
    // sign, which gives -1.2.
    EXPECT_NEAR(orbit->x, 0.5f * 120.f * 10.f * 0.02f, 1e-3f);
    EXPECT_NEAR(orbit->y, -0.5f * 120.f * 0.02f, 1e-3f);
    EXPECT_NEAR((orbit->transform()->position() - target->transform()->position()).magnitude(), 10.f, 1e-4f);
}

TEST_F(ShowcaseCamerasTest, BlockedViewPullsInBelowTheMinimumAndTheNextFrameClamps) {
    auto* target = GameObject::Create("Target");
    auto* wall = GameObject::Create("Wall");
    wall->transform()->setPosition(Vector3(0.f, 0.f, -2.f));
    wall->AddComponent<engine::BoxCollider>();
    auto* camera = GameObject::Create("Camera");
    // The camera starts beyond the wall, so the line from the target to it crosses the box. The
    // wanted distance of 1 would not reach the face at 1.5 by itself.
    camera->transform()->setPosition(Vector3(0.f, 0.f, -5.f));
    auto* orbit = camera->AddComponent<MouseOrbitCamera>();
    orbit->target = target->transform();
    orbit->distance = 1.f;
    Step();
    // The line from the target meets the wall's near face 1.5 units out: 1 - 1.5.
    EXPECT_NEAR(orbit->distance, -0.5f, 1e-4f);
    // A negative distance puts the camera past the target, on the side away from the wall. The
    // next frame's line therefore misses the box, and the clamp to the minimum stands.
    EXPECT_NEAR(camera->transform()->position().z, 0.5f, 1e-4f);
    Step();
    EXPECT_NEAR(orbit->distance, orbit->distanceMin, 1e-6f);
    EXPECT_NEAR(camera->transform()->position().z, -0.5f, 1e-4f);
}

TEST_F(ShowcaseCamerasTest, LookCameraStandsStillWhileTheSwitchIsOff) {
    auto* camera = GameObject::Create("Look")->AddComponent<PitchClampLookCamera>();
    EXPECT_FALSE(PitchClampLookCamera::lookEnabled);
    for (auto axis : {PitchClampLookCamera::forwardAxis, PitchClampLookCamera::strafeAxis,
                      PitchClampLookCamera::lookXAxis, PitchClampLookCamera::lookYAxis})
        InputDevice::SetAxis(axis, 1.f);
    // Five frames at full input, so that even a small drift would add up.
    Step(5);
    EXPECT_TRUE(camera->transform()->position().Equals(Vector3::zero()));
    EXPECT_EQ(camera->pitch, 0.f);
    EXPECT_EQ(camera->yaw, 0.f);
    EXPECT_TRUE(camera->transform()->rotation() == engine::Quaternion::identity());
}

TEST_F(ShowcaseCamerasTest, LookCameraMovesByTimeTurnsByInputAndStopsAtTheMaxPitch) {
    auto* camera = GameObject::Create("Look")->AddComponent<PitchClampLookCamera>();
    PitchClampLookCamera::lookEnabled = true;
    InputDevice::SetAxis(PitchClampLookCamera::forwardAxis, 1.f);
    InputDevice::SetAxis(PitchClampLookCamera::lookXAxis, 3.f);
    InputDevice::SetAxis(PitchClampLookCamera::lookYAxis, 13.f);
    Step(1, 0.1f);
    // Moved along the forward of the frame's start, then turned: 26 degrees of pitch, 6 of yaw.
    EXPECT_NEAR(camera->transform()->position().z, 1.f, 1e-5f);
    // Look input counts double here: 13 gives 26 and 3 gives 6.
    EXPECT_FLOAT_EQ(camera->pitch, 26.f);
    EXPECT_FLOAT_EQ(camera->yaw, 6.f);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(camera->pitch, 52.f) << "look input is not scaled by time";
    Step();
    // A third turn of 26 would reach 78, so the pitch stops at 60. Yaw adds up to 3 * 6 = 18, as
    // read back below.
    EXPECT_FLOAT_EQ(camera->pitch, 60.f);
    const Vector3 euler = camera->transform()->localEulerAngles();
    EXPECT_NEAR(euler.x, 300.f, 1e-3f); // -60 read back in 0..360
    EXPECT_NEAR(euler.y, 18.f, 1e-3f);
}

} // namespace
