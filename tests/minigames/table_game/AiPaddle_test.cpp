// The AI: the waiting x by puck speed, the noise weight, the strike cooldown, and staying idle
// without a puck or without settings.
#include "tests/minigames/table_game/TableGameTest.h"

#include "platform/log/Debug.h"
#include "platform/math/Random.h"

namespace lh::table_game::test {
namespace {

// Checks how the AI paddle chooses its target and lunges, on a table set up by a match. Serve
// steps until a puck exists and takes the AI of paddle2; PuckAt then puts the puck where a test
// needs it. Most checks call ChooseTarget, Move or FixedUpdate directly, so that one decision is
// seen without the world moving on. RandomOffset is static and is tested without a table.
class AiPaddleTest : public TableGameTest {
protected:
    // Both sides AI, the match started and the first puck served.
    void Serve() {
        manager = BuildTable();
        Enable();
        Step(1);
        manager->StartMatch();
        // The puck may appear only some frames after StartMatch, and the tests use it without a
        // null check.
        ASSERT_TRUE(StepUntil([&] { return manager->puck() != nullptr; }));
        ai = manager->paddle2()->GetComponent<AiPaddle>();
        ASSERT_NE(ai, nullptr);
        Step(1);
    }
    void PuckAt(Vector3 at, Vector2 velocity) {
        Puck* puck = manager->puck();
        puck->transform()->setPosition(at);
        puck->rigidbody()->setVelocity(velocity);
    }
    MatchManager* manager = nullptr;
    AiPaddle* ai = nullptr;
};

TEST_F(AiPaddleTest, WaitingXFollowsThePuckSpeed) {
    Serve();
    const float w = manager->paddle2()->movementRect.width; // 9
    struct Case {
        float speed, expectedX;
    };
    // With w = 9 the expected x is about 2.22 at speed 0, 2.5 at 2 and 10.6 at 60. These lie on
    // one line, so below speed 2 the value runs on past 2.5 instead of stopping there.
    for (const Case& c : {Case{0.f, w + 2.5f - ((1.f + 2.f / 58.f) * 0.9f * w + 0.1f * w)}, Case{2.f, 2.5f},
                          Case{60.f, 0.9f * w + 2.5f}}) {
        SCOPED_TRACE(c.speed);
        PuckAt({-4, 1, 0}, {0, 0});
        ai->puck = Ref<Puck>(manager->puck());
        // The speed read is the body's: set it, then choose without stepping the world.
        manager->puck()->rigidbody()->setVelocity({0, c.speed});
        ai->ChooseTarget();
        EXPECT_NEAR(ai->targetPosition.x, c.expectedX, 1e-4f);
        EXPECT_FLOAT_EQ(ai->approachDivisor, 3.0f);
    }
}

TEST_F(AiPaddleTest, TheNoiseWeightBlendsInTheWanderPoint) {
    Serve();
    PuckAt({-4, 1, 0}, {0, 0});
    ai->puck = Ref<Puck>(manager->puck());
    for (float noise : {0.f, 1.f}) {
        SCOPED_TRACE(noise);
        ai->settings = Settings(AiLevel::Easy, noise);
        // Its y of -1 differs from the puck's 1, so the result shows which of the two was
        // followed.
        ai->wanderPoint = {6, -1, 0};
        ai->ChooseTarget();
        if (noise == 0.f) {
            EXPECT_FLOAT_EQ(ai->targetPosition.y, 1.f);
        } else {
            EXPECT_EQ(ai->targetPosition, ai->wanderPoint);
        }
    }
}

TEST_F(AiPaddleTest, NoNewLungeWithinTheCooldown) {
    Serve();
    ai->settings->strikeAcceleration = 10.f; // one step reaches the range
    const Vector3 p = ai->transform()->position();
    PuckAt(p + Vector3(1, 0, 0), {0, 0});
    ai->puck = Ref<Puck>(manager->puck());
    // Well past the cooldown, so the first Move lunges and sets the timer back to 0.
    ai->strikeTimer = 1.f;
    ai->Move();
    EXPECT_FLOAT_EQ(ai->strikeOffset.magnitude(), ai->settings->strikeRange);
    EXPECT_FLOAT_EQ(ai->strikeTimer, 0.f);
    // Eight steps of 0.02 s reach 0.16: the offset only decays.
    for (int i = 0; i < 8; ++i) {
        const float before = ai->strikeOffset.magnitude();
        ai->Move();
        EXPECT_LT(ai->strikeOffset.magnitude(), before);
    }
    ai->Move(); // 0.18 s: lunges again
    EXPECT_FLOAT_EQ(ai->strikeOffset.magnitude(), ai->settings->strikeRange);
}

TEST_F(AiPaddleTest, IdleWithoutAPuckAndWithoutSettings) {
    Serve();
    TouchPaddle* paddle = manager->paddle2();
    Object::DestroyImmediate(manager->puck()->gameObject());
    ai->puck = {};
    paddle->targetPosition = {7, 2, 0};
    ai->FixedUpdate();
    EXPECT_EQ(paddle->targetPosition, Vector3(7, 2, 0));

    // A puck is back in play, so the missing settings are the only reason left to stay idle.
    manager->SpawnPuck(PlayerSide::None);
    LogCapture log;
    ai->settings = nullptr;
    Step(5);
    EXPECT_EQ(paddle->targetPosition.x, 7.f) << "the target is left as it is";
    // Five steps but one error: it is not repeated in each step.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    manager->SetMode(AiLevel::Hard);
    EXPECT_TRUE(ai->settings);
    Step(2);
    EXPECT_NE(paddle->targetPosition.x, 7.f);
}

TEST_F(AiPaddleTest, RandomOffsetDrawsTwiceInOrder) {
    Random::InitState(7);
    const float a = Random::Range(0.f, 2.f);
    const float b = Random::Range(0.f, 2.f);
    // The same seed replays both draws. Swapping them would flip the sign: 1.5 and 0.5 give 1, not
    // -1.
    Random::InitState(7);
    EXPECT_FLOAT_EQ(AiPaddle::RandomOffset(2.f), a - b);
}

} // namespace
} // namespace lh::table_game::test
