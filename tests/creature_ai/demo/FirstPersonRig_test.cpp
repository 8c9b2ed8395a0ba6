// The first-person rig: the rigid-body motor on real contacts, the mouse look's clamp and smoothing,
// the cursor lock and the follow camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/demo/CursorLockToggle.h"
#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/demo/MouseLookCamera.h"
#include "creature_ai/demo/RigidbodyPlayerMotor.h"
#include "creature_ai/demo/SmoothFollowCamera.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputDevice.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lh::creatures;
using engine::Vector3;

// Runs its FixedUpdate after the motor's (enabled later), so it sees the velocity the motor left
// before the physics step.
class VelocityProbe : public engine::MonoBehaviour {
public:
    // Set by Player before the first step, since FixedUpdate reads it without a check.
    engine::Ref<engine::Rigidbody> body;
    // Holds one entry per physics step, oldest first, until a test clears it.
    std::vector<Vector3> seen;
    void FixedUpdate() override { seen.push_back(body->velocity); }
};

// Builds only a floor and a box-shaped player, without any creatures, so that the motor acts on
// nothing but real contacts.
class FirstPersonRigTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before Floor, which puts one of these tags on the ground.
        CreatureTexts::DefineTags();
        engine::Physics::ResetSettings();
        // With the physics step as long as a frame, each Step runs one fixed update, and frame
        // counts can be turned directly into physics time.
        engine::Time::setFixedDeltaTime(kFrame);
    }

    // A floor whose top is at y 0.
    static void Floor(const std::string& tag) {
        auto* go = engine::GameObject::Create("Floor");
        go->setTag(tag);
        go->transform()->setPosition({0.f, -0.5f, 0.f});
        go->AddComponent<engine::BoxCollider>()->size = {40.f, 1.f, 40.f};
    }
    // A unit box standing with its bottom at `height`.
    RigidbodyPlayerMotor* Player(float height, bool groundTagOnly = true) {
        auto* go = engine::GameObject::Create("Player");
        // The default box is one unit high and centred on the object, so half a unit is added to
        // put its bottom at the given height.
        go->transform()->setPosition({0.f, height + 0.5f, 0.f});
        go->AddComponent<engine::BoxCollider>();
        auto* body = go->AddComponent<engine::Rigidbody>();
        auto* motor = go->AddComponent<RigidbodyPlayerMotor>();
        motor->groundTagOnly = groundTagOnly;
        // Added after the motor so that it runs after it. The probe is kept in the fixture, as
        // only the motor is returned.
        probe = go->AddComponent<VelocityProbe>();
        probe->body = body;
        return motor;
    }
    VelocityProbe* probe = nullptr;
};

TEST_F(FirstPersonRigTest, ABodyInTheAirGetsOnlyGravity) {
    Floor(std::string(CreatureTexts::SurfaceTagA));
    // In half a second the box falls about 1.25 units, so from 20 up it stays clear of the floor
    // throughout.
    RigidbodyPlayerMotor* motor = Player(20.f);
    EXPECT_TRUE(motor->body->freezeRotation());
    EXPECT_FALSE(motor->body->useGravity);
    // Full steering and a held jump key are given on purpose: with no ground contact, neither may
    // change the velocity.
    engine::InputDevice::SetAxis(DemoTexts::VerticalAxis, 1.f);
    engine::InputDevice::SetAxis(DemoTexts::HorizontalAxis, 1.f);
    engine::InputDevice::PressKey(engine::KeyCode::Space);
    Step(30);
    const Vector3 v = motor->body->velocity;
    EXPECT_FLOAT_EQ(v.x, 0.f);
    EXPECT_FLOAT_EQ(v.z, 0.f);
    // Half a second of the motor's own gravity of 10 (the engine's 9.81 is off).
    EXPECT_NEAR(v.y, -10.f * 30 * kFrame, 0.05f);
    EXPECT_FLOAT_EQ(motor->velocityChange.magnitude(), 0.f);
}

TEST_F(FirstPersonRigTest, AGroundedJumpTakesOffAtTheRootOfTwiceHeightTimesGravity) {
    Floor(std::string(CreatureTexts::SurfaceTagA));
    RigidbodyPlayerMotor* motor = Player(0.f);
    // With a jump height of 2 and gravity 10 this is the root of 2 * 2 * 10, about 6.32.
    EXPECT_FLOAT_EQ(motor->CalculateJumpVerticalSpeed(), std::sqrt(40.f));
    // The box needs some frames at rest on the floor to register as grounded before the jump.
    Step(10);
    // Drops the entries recorded while standing, so the last one belongs to the jump.
    probe->seen.clear();
    engine::InputDevice::PressKey(engine::KeyCode::Space);
    Step(2);
    ASSERT_FALSE(probe->seen.empty());
    // The probe is read instead of the body, since a physics step takes gravity's share of about
    // 0.17 off the take-off speed.
    EXPECT_NEAR(probe->seen.back().y, 6.3245553f, 1e-4f);
}

TEST_F(FirstPersonRigTest, OnlyGroundTaggedContactsSteerUnlessAnyContactMay) {
    struct Case {
        const char* tag;
        bool groundTagOnly;
        bool steers;
    };
    const std::vector<Case> cases{{"Ground", true, true}, {"Untagged", true, false}, {"Untagged", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.groundTagOnly ? " tag only" : " any contact"));
        Floor(c.tag);
        RigidbodyPlayerMotor* motor = Player(0.f, c.groundTagOnly);
        Step(5);
        engine::InputDevice::SetAxis(DemoTexts::VerticalAxis, 1.f);
        Step(10);
        // A steered body comes within 0.5 of the speed 6, while one that is not steered must not
        // move at all.
        if (c.steers) EXPECT_NEAR(motor->body->velocity.z, 6.f, 0.5f);
        else EXPECT_FLOAT_EQ(motor->body->velocity.z, 0.f);
        engine::InputDevice::ClearAxis(DemoTexts::VerticalAxis);
        engine::Runtime::Reset();
        SetUp();
    }
}

class MouseLookTest : public lh::test::EngineTest {
protected:
    MouseLookCamera* Look(engine::Vector2 smoothing) {
        auto* go = engine::GameObject::Create("Camera");
        auto* look = go->AddComponent<MouseLookCamera>();
        look->smoothing = smoothing;
        Step();
        return look;
    }
    // The axes keep their values between frames, so the same raw delta is applied again on each of
    // the given frames.
    void Move(float x, float y, int frames = 1) {
        engine::InputDevice::SetAxis(DemoTexts::MouseXAxis, x);
        engine::InputDevice::SetAxis(DemoTexts::MouseYAxis, y);
        Step(frames);
    }
};

TEST_F(MouseLookTest, PitchStopsAtHalfItsRangeWhileYawRunsFree) {
    MouseLookCamera* look = Look({1.f, 1.f});
    Move(100.f, 100.f, 3);
    // Each frame adds 100 * 2 to both angles. Three frames give a yaw of 600, which is neither
    // clamped nor wrapped, but a pitch of only 90.
    EXPECT_FLOAT_EQ(look->mouseAbsolute.y, 90.f);
    EXPECT_FLOAT_EQ(look->mouseAbsolute.x, 600.f);
    EXPECT_NEAR(look->transform()->forward().y, 1.f, 1e-4f);
    Move(0.f, -100.f, 3);
    // The stored pitch itself is clamped, not just the view. Had it grown to 600, three frames of
    // -200 would only bring it back to 0.
    EXPECT_FLOAT_EQ(look->mouseAbsolute.y, -90.f);
    EXPECT_NEAR(look->transform()->forward().y, -1.f, 1e-4f);
}

TEST_F(MouseLookTest, SmoothingOfOneFollowsTheRawDeltaTimesSensitivity) {
    struct Case {
        float smoothing;
        float afterTwoFrames;
    };
    // Sensitivity 2 and a raw delta of 3 per frame: 6 a frame unsmoothed; smoothing 3 eases in.
    for (const Case& c : {Case{1.f, 12.f}, Case{3.f, 16.f}}) {
        SCOPED_TRACE(c.smoothing);
        MouseLookCamera* look = Look({c.smoothing, c.smoothing});
        Move(3.f, 0.f, 2);
        EXPECT_FLOAT_EQ(look->mouseAbsolute.x, c.afterTwoFrames);
        EXPECT_NEAR(look->transform()->eulerAngles().y, c.afterTwoFrames, 1e-3f);
        engine::InputDevice::ClearAxis(DemoTexts::MouseXAxis);
        engine::InputDevice::ClearAxis(DemoTexts::MouseYAxis);
        engine::Runtime::Reset();
    }
}

TEST_F(MouseLookTest, TheBodyTakesTheYawWhenGiven) {
    auto* body = engine::GameObject::Create("Body");
    auto* camera = engine::GameObject::Create("Camera", body->transform());
    auto* look = camera->AddComponent<MouseLookCamera>();
    look->smoothing = {1.f, 1.f};
    look->characterBody = body;
    Step();
    Move(10.f, 5.f);
    EXPECT_NEAR(body->transform()->eulerAngles().y, 20.f, 1e-3f);
    // The yaw goes to the body alone. If the camera turned as well, the view would turn twice as
    // far.
    EXPECT_NEAR(camera->transform()->localEulerAngles().y, 0.f, 1e-3f);
    EXPECT_NEAR(camera->transform()->localEulerAngles().x, 350.f, 1e-3f); // 10 degrees up
}

TEST_F(MouseLookTest, LookingOnlyWithTheRightButtonWaitsForIt) {
    MouseLookCamera* look = Look({1.f, 1.f});
    look->lookOnlyWithRightButton = true;
    Move(3.f, 0.f);
    EXPECT_FLOAT_EQ(look->mouseAbsolute.x, 0.f);
    engine::InputDevice::PressMouseButton(1);
    Move(3.f, 0.f);
    // The movement made before the button went down is discarded and not saved up, otherwise this
    // would be 12.
    EXPECT_FLOAT_EQ(look->mouseAbsolute.x, 6.f);
}

TEST_F(MouseLookTest, TheCursorStartsConfinedAndHiddenAndEscapeFreesIt) {
    engine::GameObject::Create("Rig")->AddComponent<CursorLockToggle>();
    Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    EXPECT_FALSE(engine::Cursor::visible());
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::visible());
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    // Two frames this time, because the first tap has only used its key-down frame and must be
    // released before a new press can register.
    Step(2);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    EXPECT_FALSE(engine::Cursor::visible());
}

TEST_F(MouseLookTest, TheFollowCameraSettlesAtTheOffsetWithoutOvershoot) {
    auto* target = engine::GameObject::Create("Target");
    target->transform()->setPosition({10.f, 0.f, 0.f});
    auto* follow = engine::GameObject::Create("Camera")->AddComponent<SmoothFollowCamera>();
    follow->followTarget = target->transform();
    follow->followOffset = {0.f, 2.f, -4.f};
    float lastX = 0.f;
    for (int i = 0; i < 180; ++i) {
        Step();
        const float x = follow->transform()->position().x;
        // The camera starts at x 0 and its goal is x 10, so x may neither fall back nor pass 10 in
        // any of the 180 frames.
        ASSERT_GE(x, lastX);
        ASSERT_LE(x, 10.f);
        lastX = x;
    }
    EXPECT_NEAR(follow->transform()->position().y, 2.f, 1e-2f);
    EXPECT_NEAR(follow->transform()->position().z, -4.f, 1e-2f);
}

} // namespace
