/*
 * Steps a player through short fixed frames with scripted keys, axes and stick, and checks
 * position, vertical speed, ground state and animator parameters after each stretch. Queued
 * actions, the ground grace and the jump boost carry over from one frame to the next, so many
 * tests first let the player settle, or run an empty pending action to get the grace back. Unlocks
 * and the platform are set before the player is made, while input and flight mode change between
 * frames. Results that lag by a frame, such as animator states, get an extra step before they are
 * checked.
 */
#include "tests/hub/HubPlayerTest.h"

#include "core/CursorFollower.h"
#include "core/GameManager.h"
#include "core/SectionedInfoPanel.h"
#include "lessons/InteractionPrompt.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <vector>

using engine::InputDevice;
using engine::KeyCode;
using engine::Vector3;

namespace lh::test {
namespace {

using Player = HubPlayerTest;
constexpr float kDt = 1.f / 16.f; // exact in binary: airborne time sums without drift

// ---- Pending action --------------------------------------------------------------------------

TEST_F(Player, APendingActionFrameNeitherMovesNorWritesThePoseAndWorkItQueuesWaitsAFrame) {
    MakePlayer();
    Step(3);
    // The stick of the keyboard is held forward throughout, so a frame that did move would show in
    // the position.
    InputDevice::SetAxis(PlayerController::VerticalAxis, 1.f);
    // A value the player can't reach by itself: if it is still there after the step, no pose was
    // written.
    Course().PlayerPosition = Vector3(9, 9, 9);
    const Vector3 before = Pos();
    std::vector<std::string> ran;
    PlayerController::PendingAction.Add([&ran] {
        ran.push_back("first");
        // The set of actions to run is fixed before the first one starts. An action that queues
        // another can therefore neither loop within a frame nor lose the new work.
        PlayerController::PendingAction.Add([&ran] { ran.push_back("queued by first"); });
    });
    PlayerController::PendingAction.Add([&ran] { ran.push_back("second"); });
    player->Velocity.y = 3.f;

    Step(1, kDt);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Pos(), before);
    EXPECT_EQ(Course().PlayerPosition, Vector3(9, 9, 9));
    // The speed of 3 set above is thrown away, so a jump or fall from before a teleport does not
    // carry on at the destination.
    EXPECT_EQ(player->Velocity.y, -1.f);
    EXPECT_EQ(player->AirborneTime(), 0.f);
    EXPECT_TRUE(PlayerController::PendingAction); // the work queued by the action survives

    Step(1, kDt);
    EXPECT_EQ(ran.back(), "queued by first");
    // The queued action makes this a standing frame too; movement returns only once a frame begins
    // with nothing queued.
    EXPECT_EQ(Pos(), before);
    Step(1, kDt);
    EXPECT_GT(Pos().z, before.z); // a frame without work moves again
    EXPECT_EQ(Course().PlayerPosition, Pos());
}

TEST_F(Player, AnAnimatorNotYetBoundFreezesTheFrameIncludingThePendingActionAndThePose) {
    MakePlayer();
    Step();
    // Taking the controller away puts the animator back into the state it has before it is bound.
    animator->setRuntimeAnimatorController(nullptr);
    ASSERT_FALSE(animator->isInitialized());
    bool ran = false;
    PlayerController::PendingAction.Add([&ran] { ran = true; });
    Course().PlayerPosition = Vector3(9, 9, 9);
    InputDevice::SetAxis(PlayerController::VerticalAxis, 1.f);
    const Vector3 before = Pos();
    // Several frames, because the action has to keep waiting for as long as the animator is
    // unbound, not just for one frame.
    Step(5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(Pos(), before);
    EXPECT_EQ(Course().PlayerPosition, Vector3(9, 9, 9));
}

// ---- Pose ------------------------------------------------------------------------------------

TEST_F(Player, ThePoseIsWrittenEveryFrameExceptWhileLoadingOrWithoutACourse) {
    MakePlayer();
    // Keeps the player turning, so an unwanted write while loading would change the stored
    // rotation.
    InputDevice::SetAxis(PlayerController::HorizontalAxis, 1.f);
    Step(2);
    EXPECT_EQ(Course().PlayerPosition, Pos());
    EXPECT_EQ(Course().PlayerRotation, player->transform()->rotation());

    SceneTransitionHub::IsLoading = true;
    const engine::Quaternion held = Course().PlayerRotation;
    Step(2);
    EXPECT_EQ(Course().PlayerRotation, held);
    // Cleared before the next part, since the loading flag alone would suppress the write and hide
    // how a missing course is handled.
    SceneTransitionHub::IsLoading = false;

    UserDataStore::Data->SetCurrent(-1);
    Step(2); // no course record: nothing to write, nothing fails
    // Goes one level further: above there was data without a current course, now there is no data
    // at all.
    UserDataStore::Data.reset();
    Step(2);
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception), 0);
}

// ---- Ground test -----------------------------------------------------------------------------

TEST_F(Player, StandingStillPushesOntoTheGroundAtMinusGravity) {
    MakePlayer();
    Step(10, kDt);
    EXPECT_TRUE(player->Grounded);
    // The resting speed is set anew and does not add up: after ten frames it is still exactly one
    // gravity, not ten frames of fall.
    EXPECT_EQ(player->Velocity.y, -kGravity);
    EXPECT_EQ(animator->GetFloat(PlayerController::VerticalSpeedParam), -kGravity);
    EXPECT_TRUE(animator->GetBool(PlayerController::GroundedParam));
    EXPECT_NEAR(Pos().y, 0.f, 0.02f);
}

TEST_F(Player, TheGraceCountsTheFirstAirborneFifteenHundredthsAsGroundedOnce) {
    // With the floor off and a start at 50 there is nothing underneath, so only the grace can make
    // the player count as grounded.
    floor->gameObject()->SetActive(false);
    MakePlayer({0, 50, 0});
    // Frame by frame in the air: airborne time 1/16, 2/16 count as grounded, 3/16 does not.
    struct Row {
        int frame;
        bool grounded;
    };
    for (Row row : {Row{1, true}, Row{2, true}, Row{3, false}, Row{4, false}}) {
        Step(1, kDt);
        EXPECT_EQ(player->Grounded, row.grounded) << "frame " << row.frame;
        // Airborne time goes on counting after the grace has run out: 0.125 s is still inside the
        // 0.15, 0.1875 s is past it.
        EXPECT_EQ(player->AirborneTime(), row.frame * kDt);
    }
    EXPECT_LT(player->Velocity.y, -kGravity); // gravity now accelerates the fall

    // A pending action gives the grace back; flight mode does too and keeps it at zero.
    PlayerController::PendingAction.Add([] {});
    // The first step runs the action and sets airborne time to zero. The second is an ordinary
    // frame in the air at 1/16 s, which is inside the grace again.
    Step(1, kDt);
    Step(1, kDt);
    EXPECT_TRUE(player->Grounded);
    flight->Active = true;
    Step(3, kDt);
    EXPECT_EQ(player->AirborneTime(), 0.f);
    EXPECT_FALSE(player->Grounded); // in flight only the controller or the ray count
}

TEST_F(Player, AfterTheGraceIsSpentWalkingOffALedgeIsAirborneAtOnce) {
    floor->gameObject()->SetActive(false);
    Box("Ledge", {0, -0.5f, 0}, {2, 1, 2});
    MakePlayer({0, 1.5f, 0}); // drops onto the ledge, spending the grace on the way
    Step(30, kDt);
    ASSERT_TRUE(player->Grounded);
    // Landing does not clear the airborne time. The player is grounded here by contact alone, and
    // that is what makes the next step off an edge count at once.
    ASSERT_GT(player->AirborneTime(), PlayerController::GroundGrace);

    InputDevice::SetAxis(PlayerController::VerticalAxis, 1.f);
    ASSERT_TRUE(StepUntil([&] { return !player->Grounded; }, 60, kDt));
    // The ledge is 2 deep around the origin, so its edge is at z = 1.
    EXPECT_GT(Pos().z, 1.f); // off the edge: no grace left
    EXPECT_LT(Pos().z, 1.6f);
}

// ---- Jump ------------------------------------------------------------------------------------

// Highest point of a jump with Space held for `holdFrames` frames (0: not pressed at all).
float JumpPeak(HubPlayerTest& t, PlayerController* player, int holdFrames, bool locked = false) {
    // Stays set after the call; the caller gets the player back with this lock state.
    player->InputLocked = locked;
    InputDevice::PressKey(KeyCode::Space);
    // Starts from the current height, so a jump that never happens returns the standing height and
    // not zero or less.
    float peak = player->transform()->position().y;
    for (int i = 0; i < 60; ++i) {
        // With a hold of 3 Space is down for the steps i = 0 to 3 and up from i = 4. The hold must
        // stay below 59, or the key is never released and leaks into the caller's next steps.
        if (i == holdFrames + 1) InputDevice::ReleaseKey(KeyCode::Space);
        engine::Runtime::Step(kDt);
        peak = std::max(peak, player->transform()->position().y);
    }
    (void)t;
    return peak;
}

TEST_F(Player, TheJumpNeedsItsUnlockAndUnlockedInput) {
    struct Row {
        bool unlocked, locked;
        bool jumps;
    };
    for (Row row : {Row{false, false, false}, Row{true, true, false}, Row{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "unlocked " << row.unlocked << " locked " << row.locked);
        // Each row gets a world of its own: the unlock, the lock and the spent grace of one row
        // would otherwise decide the next. SetUp has to follow the reset, because it builds the
        // scene again.
        engine::Runtime::Reset();
        SetUp();
        if (row.unlocked) Unlock();
        MakePlayer();
        Step(5, kDt);
        // Half a unit tells a real jump from the small height changes of standing on the floor.
        EXPECT_EQ(JumpPeak(*this, player, 3, row.locked) > 0.5f, row.jumps);
        EXPECT_NEAR(Pos().y, 0.f, 0.05f);
    }
}

TEST_F(Player, HoldingSpaceBoostsTheJumpAndReleasingInTheAirEndsTheBoostAtOnce) {
    Unlock();
    MakePlayer();
    Step(5, kDt);
    std::vector<float> peaks;
    // Space is up again in frame hold + 1; frames 1 and 2 of the rise still count as grounded.
    for (int hold : {1, 2, 3, 8}) {
        // Each jump from a fresh grace, as after a teleport.
        PlayerController::PendingAction.Add([] {});
        Step(1, kDt);
        peaks.push_back(JumpPeak(*this, player, hold));
        EXPECT_NEAR(Pos().y, 0.f, 0.05f) << "lands after holding " << hold;
    }
    // Holds of 2 and 3 let go in the air and cut the boost, the longer one later and so higher;
    // the hold of 8 gives the highest jump.
    EXPECT_LT(peaks[1], peaks[2]);
    EXPECT_LT(peaks[2], peaks[3]);
    // A release inside the grace is on the ground, where it does not end the boost.
    EXPECT_NEAR(peaks[0], peaks[3], 0.01f);

    // Released after the grace, while the boost still runs: it stops on that frame.
    InputDevice::PressKey(KeyCode::Space);
    // The boost starts on the frame that sees the press, so one step is enough to read it.
    Step(1, kDt);
    ASSERT_GT(player->JumpBoostTime(), 0.f);
    Step(3, kDt);
    ASSERT_FALSE(player->Grounded);
    ASSERT_GT(player->JumpBoostTime(), 0.f);
    InputDevice::ReleaseKey(KeyCode::Space);
    Step(1, kDt);
    // A release sets the boost to exactly zero, while a boost that runs out may end a little below
    // it, which is why the locked-input test compares with at most zero.
    EXPECT_EQ(player->JumpBoostTime(), 0.f);
}

TEST_F(Player, ARunningBoostCompletesWhenInputIsLockedMidJump) {
    Unlock();
    MakePlayer();
    Step(5, kDt);
    InputDevice::PressKey(KeyCode::Space);
    Step(1, kDt);
    player->LockInput();
    const float boost = player->JumpBoostTime();
    ASSERT_GT(boost, 0.f);
    Step(1, kDt);
    // A lock is not taken for a release: the boost goes down by one frame's time instead of
    // dropping to zero.
    EXPECT_FLOAT_EQ(player->JumpBoostTime(), boost - kDt);
    Step(10, kDt);
    EXPECT_LE(player->JumpBoostTime(), 0.f);
}

TEST_F(Player, ACeilingEndsTheRise) {
    Unlock();
    Box("Ceiling", {0, 2.75f, 0}, {4, 0.5f, 4}); // underside at 2.5: half a unit over the head
    MakePlayer();
    Step(5, kDt);
    const float peak = JumpPeak(*this, player, 8);
    // There is half a unit of room above the head, and the extra 0.05 is tolerance.
    EXPECT_LT(peak, 0.55f);
    EXPECT_NEAR(Pos().y, 0.f, 0.05f); // and it comes back down instead of sticking
}

// ---- Flight ----------------------------------------------------------------------------------

TEST_F(Player, InFlightTheVerticalSpeedOfTheControlsHoldsAndSpaceDoesNothing) {
    Unlock();
    MakePlayer();
    Step(5, kDt);
    flight->Active = true;
    player->Velocity.y = 2.f; // the rise button
    InputDevice::PressKey(KeyCode::Space);
    // Sixteen frames are one second, so a speed of 2 must lift the player by 2 units; any gravity
    // would show as a lower height.
    Step(16, kDt);
    EXPECT_EQ(player->Velocity.y, 2.f);
    EXPECT_NEAR(Pos().y, 2.f, 0.01f);
    EXPECT_TRUE(player->IsFlying());
    EXPECT_EQ(player->JumpBoostTime(), 0.f);
    Step(1, kDt); // the airborne state shows after the animator's update
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(PlayerController::AirborneState));

    player->Velocity.y = 0.f; // hover
    const float height = Pos().y;
    Step(16, kDt);
    EXPECT_FLOAT_EQ(Pos().y, height);
}

TEST_F(Player, TheFlightToggleLevelsTheHoverAndRefreshesTheAnimation) {
    auto* root = engine::GameObject::Create("HubRoot")->AddComponent<GameManager>();
    MakePlayer({0, 50, 0});
    // The prompt is given no player of its own, so the manager has to know the player before the
    // mode is toggled.
    root->Player = player;
    auto* prompt = engine::GameObject::Create("Prompt")->AddComponent<InteractionPrompt>();
    Step(8, kDt); // falling, past the grace
    ASSERT_FALSE(player->Grounded);
    prompt->ToggleMode();
    EXPECT_TRUE(flight->Active);
    // Checked before any step: the toggle itself clears the falling speed, which flight mode would
    // otherwise keep and sink with.
    EXPECT_EQ(player->Velocity.y, 0.f);
    EXPECT_EQ(animator->GetFloat(PlayerController::FlyingParam), 1.f);
    Step(1, kDt);
    // Both are accepted, because after a single frame the animator may still be blending towards
    // the state.
    EXPECT_TRUE(animator->IsInTransition(0) ||
                animator->GetCurrentAnimatorStateInfo(0).IsName(PlayerController::AirborneState));
    prompt->ToggleMode();
    EXPECT_EQ(animator->GetFloat(PlayerController::FlyingParam), 0.f);
}

TEST_F(Player, TrailParticlesEmitExactlyWhileThePlayerIsAirborne) {
    auto* root = engine::GameObject::Create("HubRoot")->AddComponent<GameManager>();
    MakePlayer({0, 20, 0});
    root->Player = player;
    // Has to exist before the first step and hang below the flight object, or it is not among the
    // systems that get switched.
    auto* trail = engine::GameObject::Create("Trail", flight->transform())->AddComponent<engine::ParticleSystem>();
    Step(1, kDt); // Start takes the particle systems
    // Seven frames in all make about 0.44 s of falling, well past the grace, so the player no
    // longer counts as grounded.
    Step(6, kDt);
    ASSERT_FALSE(player->Grounded);
    EXPECT_TRUE(trail->emission.enabled);
    ASSERT_TRUE(StepUntil([&] { return player->Grounded; }, 120, kDt));
    // One more frame, because the emission may follow the ground state only on the next update.
    Step(1, kDt);
    EXPECT_FALSE(trail->emission.enabled);
}

// ---- Steering and input ----------------------------------------------------------------------

TEST_F(Player, TankSteeringTurnsWalksAndRaisesMoved) {
    MakePlayer();
    int moved = 0;
    player->Moved.Add([&moved] { ++moved; });
    Step(1, kDt);
    InputDevice::SetAxis(PlayerController::HorizontalAxis, 1.f);
    InputDevice::SetAxis(PlayerController::VerticalAxis, 1.f);
    Step(1, kDt);
    // The neutral frame before did not raise the event, so the count is one and not two.
    EXPECT_EQ(moved, 1);
    // A full axis turns by 90 degrees a second, which is 5.625 degrees in this frame.
    EXPECT_NEAR(player->transform()->eulerAngles().y, 90.f * kDt, 1e-3f);
    EXPECT_EQ(player->TurnTarget, 25.f);
    EXPECT_EQ(animator->GetFloat(PlayerController::TurnParam), 0.f); // follows last frame's target
    EXPECT_TRUE(animator->GetBool(PlayerController::WalkingParam));
    EXPECT_GT(Pos().z, 0.2f);
    for (int frame = 1; frame <= 5; ++frame) {
        Step(1, kDt);
        // The parameter moves towards the target of 25 by 100 a second, or 6.25 a frame: 6.25,
        // 12.5, 18.75, 25, and then it stays.
        EXPECT_FLOAT_EQ(animator->GetFloat(PlayerController::TurnParam), std::min(25.f, frame * 100.f * kDt));
    }
}

TEST_F(Player, LockedInputStandsStillWithoutMovedAndTheInfoPanelLocksIt) {
    auto* panel = engine::GameObject::Create("Info")->AddComponent<SectionedInfoPanel>();
    MakePlayer();
    int moved = 0;
    player->Moved.Add([&moved] { ++moved; });
    Step(1, kDt);
    panel->Opened.Raise();
    EXPECT_TRUE(player->InputLocked);
    // Full input is applied after the lock, so standing still can only come from the lock.
    InputDevice::SetAxis(PlayerController::HorizontalAxis, 1.f);
    InputDevice::SetAxis(PlayerController::VerticalAxis, 1.f);
    const Vector3 before = Pos();
    Step(5, kDt);
    EXPECT_EQ(moved, 0);
    EXPECT_FALSE(animator->GetBool(PlayerController::WalkingParam));
    EXPECT_NEAR(Pos().z, before.z, 1e-4f);
    EXPECT_EQ(player->TurnTarget, 0.f);
    panel->Closed.Raise();
    EXPECT_FALSE(player->InputLocked);

    // A destroyed player leaves the panel's callbacks.
    engine::Object::DestroyImmediate(player->gameObject());
    EXPECT_FALSE(panel->Opened.HasSubscribers());
    EXPECT_FALSE(panel->Closed.HasSubscribers());
}

TEST_F(Player, OnAMobilePlayerTheStickDrivesAndTheKeyboardAxesAreIgnored) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto* stick = engine::GameObject::Create("Stick")->AddComponent<CursorFollower>();
    MakePlayer();
    Step(1, kDt);
    InputDevice::SetAxis(PlayerController::HorizontalAxis, 1.f);
    Step(2, kDt);
    EXPECT_EQ(player->transform()->eulerAngles().y, 0.f);
    stick->Output = engine::Vector2(-0.5f, 1.f);
    Step(1, kDt);
    EXPECT_EQ(animator->GetFloat(PlayerController::ForwardParam), 1.f);
    // Half a stick to the left is -0.5 times 25. The keyboard axis is still at 1, so adding the
    // two would give +12.5 instead.
    EXPECT_EQ(player->TurnTarget, -12.5f);
    EXPECT_GT(Pos().z, 0.2f);
}

} // namespace
} // namespace lh::test
