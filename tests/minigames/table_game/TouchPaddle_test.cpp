// The paddle: its speeds towards the target, the clamp to its half, touch input per half, and what
// a collision plays, spawns and raises.
#include "tests/minigames/table_game/TableGameTest.h"

#include "core/SfxPlayer.h"
#include "platform/input/InputDevice.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace lh::table_game::test {
namespace {

// Builds a paddle and its zone for each test, then drives it through one of three routes: a direct
// MoveStep call with a fixed target, the mouse or touch input read during a stepped frame, or a
// physics collision. The results are read back from the target position, the body's velocity and
// counters hooked to the paddle's outputs. A paddle needs its zone before its bounds are computed,
// and its bounds before it is stepped, so the shared helper keeps that order.
class TouchPaddleTest : public TableGameTest {
protected:
    // The zone is assigned after instantiation, so the bounds are computed here explicitly; the
    // target clamp relies on them.
    TouchPaddle* Paddle(Vector3 at, GameObject* zone) {
        GameObject* go = Instantiate(PaddlePrefab(), at, Quaternion::identity());
        auto* p = go->GetComponent<TouchPaddle>();
        p->zone = Ref<Component>(zone->transform());
        p->ComputeBounds();
        return p;
    }
};

// The rectangle is centred on the zone at x = -5, 9 units wide and 5 high. Its right edge stops at
// -0.5, so the paddle's centre cannot reach the middle line x = 0.
TEST_F(TouchPaddleTest, TheMovementRectangleIsTheZoneInsetByHalfTheSprite) {
    TouchPaddle* p = Paddle({-5, 0, 0}, Zone("zone", {-5, 0, 0}));
    EXPECT_FLOAT_EQ(p->movementRect.xMin(), -9.5f);
    EXPECT_FLOAT_EQ(p->movementRect.xMax(), -0.5f);
    EXPECT_FLOAT_EQ(p->movementRect.yMin(), -2.5f);
    EXPECT_FLOAT_EQ(p->movementRect.yMax(), 2.5f);
}

// The current speed is clamped to 60..120 and then scaled down when the target is near. From 4
// units away, 200 becomes 120 and 0 becomes 60; from 0.5 away, 60 * 0.5 gives 30; at distance 0
// the result is 0 whatever the speed was.
TEST_F(TouchPaddleTest, VelocityTowardsTheTarget) {
    struct Case {
        const char* name;
        Vector3 target;
        Vector2 speedBefore;
        float expected;
    };
    for (const Case& c : {Case{"far and fast: the maximum", {-1, 0, 0}, {200, 0}, 120.f},
                          Case{"far from rest: the minimum", {-1, 0, 0}, {0, 0}, 60.f},
                          Case{"0.5 away: the clamped speed halved", {-5.5f, 0, 0}, {0, 0}, 30.f},
                          Case{"on the target: still", {-5, 0, 0}, {50, 0}, 0.f}}) {
        SCOPED_TRACE(c.name);
        TouchPaddle* p = Paddle({-5, 0, 0}, Zone("zone", {-5, 0, 0}));
        // The frame may already move the new paddle, so the position is put back afterwards to
        // keep each case's distance exact.
        Step(1);
        p->transform()->setPosition({-5, 0, 0});
        p->aiControlled = true;
        p->rigidbody()->setVelocity(c.speedBefore);
        p->targetPosition = c.target;
        // Called directly, so no physics step runs between setting the velocity and reading it,
        // and drag cannot change the result.
        p->MoveStep(0.02f);
        EXPECT_NEAR(p->rigidbody()->velocity().magnitude(), c.expected, 1e-3f);
        EXPECT_FLOAT_EQ(p->rigidbody()->drag(), 4.9f);
        // Removed at once, because the next case puts its paddle on the same spot.
        Object::DestroyImmediate(p->gameObject());
    }
}

// The target differs from the position, so a paddle that moved its transform without a body would
// be noticed.
TEST_F(TouchPaddleTest, WithoutABodyThePaddleLogsAndStaysPut) {
    LogCapture log;
    auto* go = GameObject::Create("bare");
    go->AddComponent<SpriteRenderer>()->sprite = SpriteOf(1, 1);
    auto* p = go->AddComponent<TouchPaddle>();
    p->zone = Ref<Component>(Zone("zone", {0, 0, 0})->transform());
    p->ComputeBounds();
    p->aiControlled = true;
    p->targetPosition = {3, 1, 0};
    Step(5);
    EXPECT_TRUE(log.Contains(LogType::Error, std::string(MissingRigidbodyLog)));
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
}

// The camera looks at x = 0, so the right screen edge is a positive world x. The target is cut to
// the rectangle's right edge at -0.5, and the paddle at -5 still heads right towards it.
TEST_F(TouchPaddleTest, AMouseOutsideTheHalfIsClampedToItsEdge) {
    auto* camGo = GameObject::Create("camera");
    // The paddle is given no camera reference here; the tag marks this one as the main camera.
    camGo->setTag(Camera::MainCameraTag);
    camGo->transform()->setPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    TouchPaddle* p = Paddle({-5, 0, 0}, Zone("zone", {-5, 0, 0}));
    InputDevice::SetMousePosition(static_cast<float>(Screen::width()), Screen::height() / 2.f); // right edge: x > 0
    Step(1);
    EXPECT_FLOAT_EQ(p->targetPosition.x, -0.5f);
    EXPECT_GT(p->rigidbody()->velocity().x, 0.f);
}

TEST_F(TouchPaddleTest, TouchesDriveEachPaddleInItsOwnHalfAndNoTouchHolds) {
    auto* camGo = GameObject::Create("camera");
    camGo->setTag(Camera::MainCameraTag);
    camGo->transform()->setPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->orthographic = true;
    TouchPaddle* left = Paddle({-5, 0, 0}, Zone("zone1", {-5, 0, 0}));
    TouchPaddle* right = Paddle({5, 0, 0}, Zone("zone2", {5, 0, 0}));
    left->useTouch = right->useTouch = true;
    Step(1);
    // With touch input on and no finger down, the target is the paddle's own position, which means
    // no movement.
    EXPECT_EQ(left->targetPosition, left->transform()->position());
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // With the camera over x = 0, three quarters of the width lies in the right half and one
    // quarter in the left. Each paddle has to pick its touch by position, not by its place in the
    // list.
    InputDevice::BeginTouch(1, w * 0.75f, h * 0.5f); // right half first in touch order
    InputDevice::BeginTouch(2, w * 0.25f, h * 0.5f);
    Step(1);
    EXPECT_LT(left->targetPosition.x, 0.f);
    EXPECT_GT(right->targetPosition.x, 0.f);
}

TEST_F(TouchPaddleTest, ASoftHitOnlySoundsAndOnlyThePuckRaisesPuckHit) {
    auto* sfxGo = GameObject::Create("sfx");
    // Both audio sources are in place before the player that uses them is added.
    sfxGo->AddComponent<AudioSource>();
    sfxGo->AddComponent<AudioSource>();
    auto* sfx = sfxGo->AddComponent<SfxPlayer>();
    TouchPaddle* p = Paddle({0, 0, 0}, Zone("zone", {0, 0, 0}));
    p->hitSound = std::make_shared<AudioClip>("hit", 0.2f, 1, 44100);
    // The threshold lies between the two impacts below: 2 units/s stays under it and 20 is well
    // over it.
    p->hitEffectMinimumSpeed = 3;
    int effects = 0;
    p->hitEffectPrefab = std::make_shared<Prefab>("Effect", [&](GameObject&) { ++effects; });
    int hits = 0;
    p->PuckHit.Add([&](TouchPaddle*) { ++hits; });
    p->aiControlled = true;
    // Clamping to 0..0 gives no speed, so the impact speed comes from the other body alone.
    p->maximumSpeed = p->minimumSpeed = 0; // holds still
    Step(1);
    // The source may not exist yet, which counts as no plays; the later check compares against
    // this count rather than zero.
    const int playsBefore = sfx->EffectsSource() ? sfx->EffectsSource()->playCount() : 0;
    // A puck at 2 units/s: soft.
    GameObject* puck = Instantiate(PuckPrefab(), Vector3(-1.5f, 0, 0), Quaternion::identity());
    puck->GetComponent<Rigidbody2D>()->setVelocity({2, 0});
    StepUntil([&] { return hits > 0; }, 120);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(effects, 0);
    EXPECT_GT(sfx->EffectsSource()->playCount(), playsBefore);
    // A hard hit from a wall block, not the puck: an effect, no PuckHit.
    GameObject* block = GameObject::Create("block");
    block->transform()->setPosition({3, 0, 0});
    auto* rb = block->AddComponent<Rigidbody2D>();
    block->AddComponent<BoxCollider2D>();
    rb->setVelocity({-20, 0});
    StepUntil([&] { return effects > 0; }, 60);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(hits, 1);
}

} // namespace
} // namespace lh::table_game::test
