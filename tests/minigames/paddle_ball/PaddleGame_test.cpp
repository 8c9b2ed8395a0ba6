// The paddle-and-ball game on a court built in code, played through the physics step: count-downs,
// serves, bounces off the paddles, goals to the winning score, the opponent's tracking and restarts.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/SfxPlayer.h"
#include "hub/player/PlayerController.h"
#include "minigames/ScoreTexts.h"
#include "minigames/paddle_ball/OpponentPaddle.h"
#include "minigames/paddle_ball/PaddleBall.h"
#include "minigames/paddle_ball/PaddleMatch.h"
#include "minigames/paddle_ball/PaddleScoreBoard.h"
#include "minigames/paddle_ball/PlayerPaddle.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "tests/support/EngineTest.h"

namespace lh::paddle_ball::test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Plays the paddle game in simulated frames and checks its scores, texts, sounds and timing. Build
// lays out the court, wires the ball, paddles and score board, and can start the first count-down.
// A handler on the board counts finished count-downs in serves, and tests wait on that number
// before they act. Score then drops the ball into a goal, while CountdownTimeline records the
// label and tick sound frame by frame for ExpectTimeline to compare. This constant is both the
// frame time and the physics step, in seconds.
constexpr float kStep = 0.02f;

// The pointers are filled by Build, so each test calls it before anything else. They do not own
// the objects they point to.
class PaddleGame : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Matches the frame time handed to the step calls, so physics and frames advance by the
        // same amount and times can be worked out by counting frames.
        engine::Time::setFixedDeltaTime(kStep);
    }

    // The scale serves as the block's size, as the collider keeps its default box. Returning the
    // collider lets callers set a material or reach the object to add a paddle.
    static engine::BoxCollider* Block(const std::string& name, Vector3 at, Vector3 scale, bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        go->transform()->setLocalScale(scale);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = trigger;
        return box;
    }

    // A 16 x 8 court: walls above and below, the player's paddle on the left, goals behind both.
    void Build(bool startMatch = true) {
        // Full bounciness combined by Maximum and zero friction combined by Minimum win over the
        // other collider's values, so the ball loses no speed even against the paddles, which are
        // given no material.
        auto bouncy = std::make_shared<engine::PhysicMaterial>("bouncy");
        bouncy->bounciness = 1.f;
        bouncy->dynamicFriction = bouncy->staticFriction = 0.f;
        bouncy->bounceCombine = engine::PhysicMaterialCombine::Maximum;
        bouncy->frictionCombine = engine::PhysicMaterialCombine::Minimum;

        auto* sound = GameObject::Create("Sound");
        sound->AddComponent<engine::AudioSource>();
        sound->AddComponent<engine::AudioSource>();
        auto* sfx = sound->AddComponent<SfxPlayer>();
        for (int k = 0; k < 6; ++k)
            sfx->Clips[static_cast<size_t>(k)] =
                std::make_shared<engine::AudioClip>("clip" + std::to_string(k + 1), 0.1f, 1, 44100);
        clips = sfx->Clips;

        // Walls one unit thick centred at 4.5 and -4.5 have their inner faces at 4 and -4, which
        // gives the court its height of 8.
        Block("Top", {0, 4.5f, 0}, {18, 1, 2})->sharedMaterial = bouncy;
        Block("Bottom", {0, -4.5f, 0}, {18, 1, 2})->sharedMaterial = bouncy;
        // Named for who scores there: the player's goal is on the right, behind the opponent. Its
        // inner face is at x 8, and the other goal mirrors it at -8.
        playerGoal = Block("PlayerGoal", {8.5f, 0, 0}, {1, 10, 2}, true);
        Block("OpponentGoal", {-8.5f, 0, 0}, {1, 10, 2}, true);

        player = Block("Player", {-7, 0, 0}, {0.2f, 1.5f, 1})->gameObject()->AddComponent<PlayerPaddle>();
        player->speed = 8.f;
        opponent = Block("Opponent", {7, 0, 0}, {0.2f, 1.5f, 1})->gameObject()->AddComponent<OpponentPaddle>();
        opponent->speed = 4.f;

        auto* serve = GameObject::Create("Serve");
        auto* ballCollider = GameObject::Create("Ball")->AddComponent<engine::SphereCollider>();
        ballCollider->radius = 0.25f;
        ballCollider->sharedMaterial = bouncy;
        auto* body = ballCollider->gameObject()->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // The physics is 3D but the game is flat, so z is frozen to keep the ball level with the
        // paddles, and rotation is frozen so that a contact cannot set it spinning.
        body->constraints =
            engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation;
        ball = ballCollider->gameObject()->AddComponent<PaddleBall>();
        ball->body = Ref<engine::Rigidbody>(body);
        ball->playerGoal = Ref<engine::Collider>(playerGoal);
        ball->servePoint = Ref<engine::Transform>(serve->transform());

        auto* ui = GameObject::Create("Board");
        // Makes a named child of the board and returns the object, so the caller can add the kind
        // of text it needs or use it as a bare panel.
        const auto text = [ui](const char* name) {
            auto* go = GameObject::Create(name);
            go->transform()->SetParent(ui->transform(), false);
            return go;
        };
        board = ui->AddComponent<PaddleScoreBoard>();
        board->servePanel = Ref<GameObject>(text("ServePanel"));
        board->endPanel = Ref<GameObject>(text("EndPanel"));
        // The end panel and the count-down label start hidden; the serve panel is left showing.
        board->endPanel->SetActive(false);
        board->countdownLabel = Ref<engine::TextLabel>(text("Countdown")->AddComponent<engine::TextLabel>());
        board->countdownLabel->gameObject()->SetActive(false);
        board->playerScoreText = Ref<engine::Text>(text("PlayerScore")->AddComponent<engine::Text>());
        board->opponentScoreText = Ref<engine::Text>(text("OpponentScore")->AddComponent<engine::Text>());
        board->resultText = Ref<engine::Text>(text("Result")->AddComponent<engine::Text>());
        // The tests' only signal that a serve is due. The handler holds the fixture's address, so
        // the board must not raise the event after the fixture is gone.
        board->CountdownFinished.Add([this] { ++serves; });
        match = GameObject::Create("Match")->AddComponent<PaddleMatch>();
        // One frame lets the new components start before a count-down is asked for. With
        // startMatch false the test starts the count-down, or moves the ball, by itself.
        Step(1, kStep);
        if (startMatch) board->StartCountdown();
    }

    // Rounded, not truncated: 15 / 0.02 in float may fall just short of 750, and cutting it off
    // would lose a frame.
    void Frames(float seconds) { Step(static_cast<int>(std::lround(seconds / kStep)), kStep); }
    bool WaitForServe(int count) {
        // The count is a total since Build, not a number of further serves, so a total already
        // reached returns true. The limit of 1000 frames is 20 s, well over the 11 s of the
        // longest count-down.
        return StepUntil([&] { return serves >= count; }, 1000, kStep);
    }
    // Puts the ball into a goal and waits for its trigger.
    void Score(bool forPlayer) {
        Step(1, kStep); // out of the goal it may sit in since the last one
        const Vector3 at = forPlayer ? Vector3(8.5f, 0, 0) : Vector3(-8.5f, 0, 0);
        // A ball still moving could leave the goal again before the trigger is noticed.
        ball->body->velocity = Vector3::zero();
        ball->transform()->setPosition(at);
        Step(2, kStep);
    }
    static int PlaysOf(const std::string& clip) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. Tests clear the log before the action
        // they look at, so the count covers that action alone.
        for (const auto& r : engine::AudioSource::PlayLog()) n += r.clip == clip;
        return n;
    }

    std::array<std::shared_ptr<engine::AudioClip>, 6> clips;
    PlayerPaddle* player = nullptr;
    OpponentPaddle* opponent = nullptr;
    PaddleBall* ball = nullptr;
    PaddleScoreBoard* board = nullptr;
    PaddleMatch* match = nullptr;
    engine::BoxCollider* playerGoal = nullptr;
    // Grows by one with each finished count-down and is not reset by a restart, so compare it with
    // an expected total or an earlier reading.
    int serves = 0;
};

struct Moment {
    // Measured to the end of the frame in which the change was seen, so the earliest possible
    // value is 0.02.
    float seconds;
    std::string what; // the label's text ("-" hidden), " clip6" when the tick sounds, or "serve"
};

// What the count-down label shows and plays, and when, from the moment the count-down starts.
std::vector<Moment> CountdownTimeline(PaddleScoreBoard& board, const int& serves, float seconds) {
    std::vector<Moment> out;
    // Starting as hidden means a label that is hidden at first adds no entry; the short path
    // therefore opens with "3" and not "-".
    std::string shown = "-";
    // The parameter is a reference to the live counter, so the loop sees it rise while frames run;
    // this copy is what it is compared with.
    const int servesBefore = serves;
    engine::AudioSource::ClearPlayLog();
    for (int i = 1; i <= static_cast<int>(std::lround(seconds / kStep)); ++i) {
        engine::Runtime::StepFrames(1, kStep);
        const float t = static_cast<float>(i) * kStep;
        const std::string now = board.countdownLabel->gameObject()->activeSelf() ? board.countdownLabel->text() : "-";
        // The log is read and emptied in each frame, so a tick belongs to the frame that played
        // it.
        bool tick = false;
        for (const auto& r : engine::AudioSource::PlayLog()) tick = tick || r.clip == "clip6";
        engine::AudioSource::ClearPlayLog();
        // A new text and its tick in the same frame make one entry, such as "3 clip6". A tick
        // without a change of text is recorded too.
        if (now != shown || tick) out.push_back({t, now + (tick ? " clip6" : "")});
        shown = now;
        // The serve ends the recording. If none comes in the given time the list simply lacks its
        // last entry, and the size check in ExpectTimeline fails.
        if (serves > servesBefore) {
            out.push_back({t, "serve"});
            break;
        }
    }
    return out;
}

void ExpectTimeline(const std::vector<Moment>& got, const std::vector<Moment>& expected) {
    // A size mismatch has to stop here, since the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].what, expected[i].what) << i;
        // Each wait may end a frame late (float time), seven waits in the longest path.
        EXPECT_NEAR(got[i].seconds, expected[i].seconds, 0.15f) << expected[i].what;
    }
}

// The first count-down shows the intro from 1 s to 5 s and serves at 11 s. The second skips it, so
// "3" comes at 2 s and the serve at 6 s. Both recordings run a second longer than needed.
TEST_F(PaddleGame, TheCountdownShowsTheIntroOnceAndThenTheShortPath) {
    Build(false);
    const std::string intro(PaddleScoreBoard::IntroText);
    board->StartCountdown();
    ExpectTimeline(CountdownTimeline(*board, serves, 12.f), {{1.f, intro + " clip6"},
                                                             {5.f, "-"},
                                                             {7.f, "3 clip6"},
                                                             {8.f, "2 clip6"},
                                                             {9.f, "1 clip6"},
                                                             {10.f, "-"},
                                                             {11.f, "serve"}});
    // The first serve has set the ball moving. Left alone it could reach a goal during the second
    // count-down and disturb the timeline.
    ball->body->velocity = Vector3::zero();
    board->HideAndCountdown();
    ExpectTimeline(CountdownTimeline(*board, serves, 7.f),
                   {{2.f, "3 clip6"}, {3.f, "2 clip6"}, {4.f, "1 clip6"}, {5.f, "-"}, {6.f, "serve"}});
}

TEST_F(PaddleGame, AServeGoesDownTowardsTheOpponentUnlessRandom) {
    Build();
    ASSERT_TRUE(WaitForServe(1));
    EXPECT_NEAR(ball->body->velocity.x, 10.f, 1e-3f);
    EXPECT_NEAR(ball->body->velocity.y, -4.f, 1e-3f);
    EXPECT_EQ(ball->Direction(), Vector3::right());
    Step(1, kStep);
    // One frame at (10, -4) moves the ball to (0.2, -0.08), which holds only if it started from
    // the serve point at the origin.
    EXPECT_NEAR(ball->transform()->position().x, 10.f * kStep, 1e-3f) << "from the serve point";
    EXPECT_NEAR(ball->transform()->position().y, -4.f * kStep, 1e-3f);

    ball->randomDirection = true;
    bool left = false, right = false;
    // With even odds, twenty serves all going one way would happen about twice in a million runs.
    // No frame is needed between them, as the velocity is read straight after each call.
    for (int i = 0; i < 20; ++i) {
        ball->ResetAndServe();
        (ball->body->velocity.x < 0 ? left : right) = true;
        EXPECT_EQ(ball->Direction(), ball->body->velocity.x < 0 ? Vector3::left() : Vector3::right());
    }
    EXPECT_TRUE(left && right);
}

TEST_F(PaddleGame, APaddleSendsTheBallBackAtAnAngleSetByWhereItHits) {
    struct Case {
        float above; // the ball's height over the paddle's centre, in paddle heights
        Vector3 expected;
    };
    Build(false);
    // For 0.5 the ball is 0.75 above the centre of a paddle 1.5 high, level with its top edge. The
    // direction (1, 0.5) scaled to length 10 gives about (8.94, 4.47). Both cases share one scene,
    // so each sets the ball and paddle again.
    for (const Case& k : {Case{0.f, {10, 0, 0}}, Case{0.5f, Vector3(1, 0.5f, 0).normalized() * 10.f}}) {
        SCOPED_TRACE(k.above);
        // Set to left first, or the wait below could end at once on a direction left over from the
        // previous case.
        ball->setDirection(Vector3::left());
        // A marker value: if it is still there after the bounce, no new aim was drawn.
        opponent->aimOffset = 99.f;
        ball->transform()->setPosition({-5.f, 1.f + k.above * 1.5f, 0});
        player->transform()->setPosition({-7.f, 1.f, 0});
        ball->body->velocity = {-10, 0, 0};
        ASSERT_TRUE(StepUntil([&] { return ball->Direction() == Vector3::right(); }, 100, kStep));
        EXPECT_NEAR(ball->body->velocity.x, k.expected.x, 0.05f);
        // The contact pushes the ball off the paddle's edge a little before the bounce reads it.
        EXPECT_NEAR(ball->body->velocity.y, k.expected.y, 0.1f);
        EXPECT_NE(opponent->aimOffset, 99.f) << "a new aim";
        Step(5, kStep);
        // The ball touches with its centre near x -6.65. Five frames at about 9 units per second
        // carry it some 0.9 further, so passing -6.5 shows that it is not stuck to the paddle.
        EXPECT_GT(ball->transform()->position().x, -6.5f) << "and it leaves";
    }
}

TEST_F(PaddleGame, ThreePlayerGoalsWinAndNoFourthServeFollows) {
    Build();
    std::vector<std::string> texts;
    for (int goal = 1; goal <= 3; ++goal) {
        ASSERT_TRUE(WaitForServe(goal));
        // Cleared for each goal, so the single clip1 expected below is this goal's own.
        engine::AudioSource::ClearPlayLog();
        Score(true);
        texts.push_back(board->playerScoreText->text());
        EXPECT_EQ(PlaysOf("clip1"), 1);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_TRUE(board->endPanel->activeSelf());
    EXPECT_EQ(board->resultText->text(), PaddleScoreBoard::WinText);
    EXPECT_EQ(PlaysOf("clip3"), 1);
    EXPECT_FALSE(board->introShown);
    // Longer than the 11 s of the full count-down with its intro, so a fourth serve would have
    // shown up by then.
    Frames(15.f);
    EXPECT_EQ(serves, 3);
}

TEST_F(PaddleGame, TheOpponentWinningThreeToTwoLoses) {
    Build();
    // The score runs 1-0, 1-1, 2-1, 2-2, 2-3, so the last goal decides the match.
    for (bool forPlayer : {true, false, true, false, false}) {
        ASSERT_TRUE(WaitForServe(serves + 1));
        // Cleared before each goal, so the sound counts after the loop cover only the deciding
        // one.
        engine::AudioSource::ClearPlayLog();
        Score(forPlayer);
    }
    EXPECT_EQ(board->opponentScoreText->text(), "03");
    EXPECT_EQ(board->playerScoreText->text(), "02");
    EXPECT_EQ(board->resultText->text(), PaddleScoreBoard::LoseText);
    EXPECT_EQ(PlaysOf("clip2"), 1);
    EXPECT_EQ(PlaysOf("clip4"), 1);
    EXPECT_EQ(PlaysOf("clip3"), 0);
}

TEST_F(PaddleGame, TheOpponentWaitsWhileTheBallMovesAwayFromIt) {
    Build(false);
    ball->transform()->setPosition({3.f, 2.f, 0});
    ball->body->velocity = {-5, 0, 0};
    ball->setDirection(Vector3::left());
    Step(20, kStep);
    EXPECT_FLOAT_EQ(opponent->transform()->localPosition().y, 0.f);
    // Only the stored direction is turned; the ball's velocity still points left. The opponent
    // starting to move shows that it goes by Direction and not by the velocity.
    ball->setDirection(Vector3::right());
    // No offset, so it aims at the ball's own height of 2. At speed 4 the 0.4 s below allow 1.6
    // units, enough to pass 1.
    opponent->aimOffset = 0.f;
    Step(20, kStep);
    EXPECT_GT(opponent->transform()->localPosition().y, 1.f);
}

TEST_F(PaddleGame, ARestartDuringAMatchKeepsTheShortCountdown) {
    Build();
    ASSERT_TRUE(WaitForServe(1));
    Score(true);
    ASSERT_TRUE(WaitForServe(2));
    match->Restart();
    // Checked without a step in between: Restart must reset texts and score at once.
    EXPECT_EQ(board->playerScoreText->text(), ScoreTexts::ZeroScoreText);
    EXPECT_EQ(board->opponentScoreText->text(), ScoreTexts::ZeroScoreText);
    EXPECT_EQ(match->playerScore, 0);
    // Stops the ball of the second serve, so that no goal falls while the new count-down is
    // recorded.
    ball->body->velocity = Vector3::zero();
    ExpectTimeline(CountdownTimeline(*board, serves, 7.f),
                   {{2.f, "3 clip6"}, {3.f, "2 clip6"}, {4.f, "1 clip6"}, {5.f, "-"}, {6.f, "serve"}});
}

TEST_F(PaddleGame, ThePlayerPaddleStaysInItsBand) {
    Build(false);
    engine::InputDevice::SetAxis(PlayerController::VerticalAxis, 1.f);
    Step(100, kStep);
    // Two seconds at speed 8 would cover 16 units, so the limit is what stops the paddle. At 3.15
    // its top edge is at 3.9, just under the wall's face at 4.
    EXPECT_FLOAT_EQ(player->transform()->position().y, 3.15f);
    engine::InputDevice::SetAxis(PlayerController::VerticalAxis, -1.f);
    Step(200, kStep);
    EXPECT_FLOAT_EQ(player->transform()->position().y, -3.15f);
}

TEST_F(PaddleGame, AMissingReferenceIsOneErrorAndNothingHappens) {
    Build(false);
    ball->servePoint = nullptr;
    // Drops what was logged during set-up, so the count below belongs to this one call.
    log.Clear();
    ball->ResetAndServe();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // No serve has run in this test, so a zero direction shows that the call gave up before
    // choosing one.
    EXPECT_EQ(ball->Direction(), Vector3::zero());
}

} // namespace
} // namespace lh::paddle_ball::test
