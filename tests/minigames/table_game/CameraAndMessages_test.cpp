// The table game's camera shake, message panel and score labels on a real match, the follow camera
// rig with its targets, and the colour flash.
#include "tests/minigames/table_game/TableGameTest.h"

#include <cmath>
#include <string>
#include <vector>

#include "minigames/ScoreTexts.h"
#include "minigames/table_game/ColorFlash.h"
#include "minigames/table_game/FollowCameraRig.h"
#include "minigames/table_game/MatchCameraShake.h"
#include "minigames/table_game/MatchMessagePanel.h"
#include "minigames/table_game/MatchScoreText.h"
#include "platform/object/UnityException.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"

namespace lh::table_game::test {
namespace {

// This is both the fixed delta time set in `SetUp` and the frame time passed to `Step`, so a frame
// is as long as a fixed step and durations can be counted in steps: 0.1 s is 5 of them.
constexpr float kStep = 0.02f;

// `Match` has to run before `Camera` or `Messages::Build` wires anything, because it sets the
// `manager` pointer that their components refer to.
class CameraAndMessages : public TableGameTest {
protected:
    void SetUp() override {
        TableGameTest::SetUp();
        Time::setFixedDeltaTime(kStep);
    }
    void Steps(int n) { Step(n, kStep); }

    // The default target of 0 means goals never end the match. The target is written before
    // `Enable` wakes the manager. The match itself is not started here, so there are no paddles
    // until a test calls `StartMatch`.
    MatchManager* Match(int target = 0) {
        manager = BuildTable();
        manager->config.targetScore = target;
        Enable();
        Step(1, kStep);
        return manager;
    }
    // The object stays inactive while it is wired, so the component is first enabled with its
    // manager and shake values in place. The tilt of 10 and 20 degrees makes the base rotation
    // differ from identity, so a shake that merely reset the rotation to identity would be caught.
    MatchCameraShake* Camera(Vector3 at = {0, 0, -10}) {
        auto* go = GameObject::Create("camera");
        go->SetActive(false);
        go->transform()->setPosition(at);
        go->transform()->setRotation(Quaternion::Euler(10, 20, 0));
        auto* shake = go->AddComponent<MatchCameraShake>();
        shake->matchManager = Ref<MatchManager>(manager);
        shake->goalShake = {3.f, 0.1f};
        // Ten times the goal values, so the two shakes can be told apart: `intensity` reads 0.1
        // right after a goal, and would read 1 if the match-over shake had replaced it.
        shake->matchOverShake = {30.f, 1.f};
        shake->puckHitShake = {1.5f, 0.1f};
        go->SetActive(true);
        return shake;
    }
    MatchManager* manager = nullptr;
};

TEST_F(CameraAndMessages, AGoalShakesOnceAndTheBaseRotationComesBack) {
    Match();
    auto* shake = Camera();
    // Taken before the shake starts, since the rotation is disturbed while it runs.
    const Quaternion base = shake->transform()->rotation();
    manager->GoalScored.Raise(PlayerSide::Side1);
    EXPECT_FLOAT_EQ(shake->intensity, 0.1f);
    manager->MatchOver.Raise(PlayerSide::Side1); // dropped: a shake runs
    EXPECT_FLOAT_EQ(shake->intensity, 0.1f);
    Steps(2);
    EXPECT_FALSE(shake->transform()->rotation() == base);
    // With the two steps above this makes seven, or 0.14 s. The shake needs five for its 0.1 s and
    // one to restore, which leaves one to spare.
    Steps(5); // 0.1 s of steps and the one that restores
    EXPECT_FALSE(shake->shaking);
    const Quaternion now = shake->transform()->rotation();
    // Comparing the four fields asks for exactly the same numbers, so a rotation that came back
    // with a small rounding error would fail.
    EXPECT_TRUE(now.x == base.x && now.y == base.y && now.z == base.z && now.w == base.w);
}

// The expected values fit a step that adds 0.3 of the way from the current position to the origin
// onto an eased position that starts at zero. For x that is 0 + 0.3 * (0 - 2) = -0.6, so the
// camera first jumps past the origin, then -0.6 + 0.3 * 0.6 = -0.42. The y value follows the same
// path, 0.3 and then 0.21, and z is left alone.
TEST_F(CameraAndMessages, TheCameraIsPulledToTheOriginFromAZeroEasedPosition) {
    Match();
    auto* shake = Camera({2.f, -1.f, -10.f});
    Steps(1);
    EXPECT_NEAR(shake->transform()->position().x, -0.6f, 1e-5f);
    EXPECT_NEAR(shake->transform()->position().y, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(shake->transform()->position().z, -10.f);
    Steps(1);
    EXPECT_NEAR(shake->transform()->position().x, -0.42f, 1e-5f);
    EXPECT_NEAR(shake->transform()->position().y, 0.21f, 1e-5f);
    // Called directly, it makes one more ease without a frame: -0.42 * 0.7 = -0.294.
    shake->EaseStep();
    EXPECT_NEAR(shake->transform()->position().x, -0.294f, 1e-5f);
}

TEST_F(CameraAndMessages, PuckHitsShakeUntilTheShakeIsDisabled) {
    Match();
    auto* shake = Camera();
    // Paddles exist only once a match has started, and the shake picks up their hit events as they
    // are spawned.
    manager->StartMatch();
    TouchPaddle* paddle = manager->paddle1();
    ASSERT_NE(paddle, nullptr);
    paddle->PuckHit.Raise(paddle);
    EXPECT_TRUE(shake->shaking);
    // Ten steps are 0.2 s, twice the 0.1 s of the hit shake. It has to be over before the
    // component is disabled, or the checks at the end could see the old shake instead of a new
    // one.
    Steps(10);
    ASSERT_FALSE(shake->shaking);
    shake->setEnabled(false);
    paddle->PuckHit.Raise(paddle);
    manager->GoalScored.Raise(PlayerSide::Side2);
    manager->StartMatch(); // paddles spawned later stay unheard too
    Steps(1);
    // The paddle is fetched again because `StartMatch` has spawned a new pair. Raising its event
    // shows that the disabled shake did not subscribe to that pair.
    manager->paddle2()->PuckHit.Raise(manager->paddle2());
    EXPECT_FALSE(shake->shaking);
    EXPECT_EQ(shake->intensity, 0.f);
}

TEST_F(CameraAndMessages, PaddlesReportedWithoutPaddlesAreOneError) {
    Match();
    Camera();
    log.Clear();
    // No match was started, so the event arrives while the manager has no paddles. The log is
    // cleared first, so that only the answer to this event is counted: one error for the pair, not
    // one for each side.
    manager->PlayersSpawned.Raise();
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(MatchCameraShake::NoPlayersLog));
}

class Messages : public CameraAndMessages {
protected:
    // Wires a message panel and two score labels to one manager and starts the match last, when
    // the listeners are in place. A test has to call it before it uses `panel`, `labels` or
    // `GoalFor`.
    void Build(int target) {
        Match(target);
        auto* panelGo = GameObject::Create("panel");
        panel = panelGo->AddComponent<MatchMessagePanel>();
        panel->matchManager = Ref<MatchManager>(manager);
        panel->messageText = Ref<Text>(panelGo->AddComponent<Text>());
        auto* box = GameObject::Create("box");
        panel->panel = Ref<Component>(box->transform());
        // The panel component was added to an active object, so it was enabled before its
        // references were set. Switching the object off and on enables it again, this time with
        // the manager, text and box known.
        panelGo->SetActive(false);
        panelGo->SetActive(true);
        for (PlayerSide side : {PlayerSide::Side1, PlayerSide::Side2}) {
            auto* go = GameObject::Create("score");
            go->SetActive(false);
            auto* label = go->AddComponent<MatchScoreText>();
            label->matchManager = Ref<MatchManager>(manager);
            label->scoreText = Ref<Text>(go->AddComponent<Text>());
            label->side = side;
            // A text the game does not write itself, so a label that shows the zero score later
            // must have been reset by the match start.
            label->scoreText->setText("--");
            go->SetActive(true);
            labels.push_back(label);
        }
        manager->StartMatch();
    }
    bool PanelShown() const { return panel->panel->gameObject()->activeSelf(); }
    // Index 0 is side 1 and index 1 is side 2, the order in which `Build` creates the labels.
    std::string Label(int i) const { return labels[static_cast<size_t>(i)]->scoreText->text(); }
    // Goal 2 is side 1's goal to score in.
    void GoalFor(PlayerSide side) {
        // The manager's handler is called directly, with no puck or trigger, so several goals can
        // be scored without a step between them. The argument is the goal that was hit, which is
        // the opposite of the side that scores.
        manager->OnGoal(side == PlayerSide::Side1 ? PlayerSide::Side2 : PlayerSide::Side1);
    }
    MatchMessagePanel* panel = nullptr;
    std::vector<MatchScoreText*> labels;
};

// The target of 0 keeps the match running past ten goals. Nine and ten are the two sides of the
// padding limit: "09" still has its zero, "10" needs none. Each goal must rewrite only the label
// of the side that scored.
TEST_F(Messages, ScoresBelowTenArePaddedAndTheOtherSideIsLeftAlone) {
    Build(0);
    for (int i = 1; i <= 9; ++i) GoalFor(PlayerSide::Side1);
    EXPECT_EQ(Label(0), "09");
    EXPECT_EQ(Label(1), ScoreTexts::ZeroScoreText) << "reset as the paddles spawned";
    GoalFor(PlayerSide::Side1);
    EXPECT_EQ(Label(0), "10");
    GoalFor(PlayerSide::Side2);
    EXPECT_EQ(Label(0), "10");
    EXPECT_EQ(Label(1), "01");
}

TEST_F(Messages, GoalMessagesComeAndGoAndTheResultStaysUntilTheNextMatch) {
    Build(2);
    EXPECT_FALSE(PanelShown());
    GoalFor(PlayerSide::Side2);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(panel->messageText->text(), MatchMessagePanel::Side2GoalMessage);
    // The serve delay is 0.5 s, about 25 steps, so the limit of 200 leaves plenty of room.
    ASSERT_TRUE(StepUntil([&] { return !PanelShown(); }, 200, kStep)) << "the serve hides it";
    GoalFor(PlayerSide::Side1);
    EXPECT_EQ(panel->messageText->text(), MatchMessagePanel::Side1GoalMessage);
    // Side 1 goes from 1 to 2, which is the target given to `Build`.
    GoalFor(PlayerSide::Side1); // the winning goal: the result, not a goal message
    EXPECT_EQ(panel->messageText->text(), MatchMessagePanel::Side1WinMessage);
    // Raised by hand, since no serve follows the end of a match. A serve hides a goal message, but
    // it must not hide the result.
    manager->PuckServed.Raise(manager);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(panel->messageText->text(), MatchMessagePanel::Side1WinMessage);

    manager->StartMatch();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Label(0), ScoreTexts::ZeroScoreText);
    // One goal is below the target of 2 again, so the panel has to show a goal message. This
    // catches a panel that still believes the match is over.
    GoalFor(PlayerSide::Side2);
    EXPECT_EQ(panel->messageText->text(), MatchMessagePanel::Side2GoalMessage) << "goal messages again";
    manager->Rematch();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Label(1), ScoreTexts::ZeroScoreText);
}

// The rig tests build their own cameras and do not call `Match`, so `manager` stays null in them.
class Rig : public CameraAndMessages {
protected:
    // The claim flag is set while the object is inactive, because the rig decides about taking the
    // shared `Instance` as it wakes. The look limits of 100 either way are wide enough not to cut
    // the offsets in these tests, unless a test narrows them.
    FollowCameraRig* MakeRig(const std::string& name = "rig", bool claim = false) {
        auto* go = GameObject::Create(name);
        go->SetActive(false);
        auto* rig = go->AddComponent<FollowCameraRig>();
        rig->claimInstance = claim;
        rig->lookMin = {-100, -100};
        rig->lookMax = {100, 100};
        go->SetActive(true);
        return rig;
    }
    static Transform* At(Vector3 p) {
        auto* go = GameObject::Create("target");
        go->transform()->setPosition(p);
        return go->transform();
    }
};

// A target at the rig's own position gives no offset, and neither does one at 12 with a radius of
// 10. At 5, halfway to the edge, the pull is 1.25, a quarter of the distance. A radius of 0 must
// give 0 rather than a division by zero.
TEST_F(Rig, TargetsPullByWeightWithinTheRadius) {
    struct Case {
        Vector3 target;
        float radius;
        float expectedX;
    };
    for (const Case& k : {Case{{0, 0, 0}, 10.f, 0.f}, Case{{12, 0, 0}, 10.f, 0.f}, Case{{5, 0, 0}, 10.f, 1.25f},
                          Case{{5, 0, 0}, 0.f, 0.f}}) {
        SCOPED_TRACE(k.target.x);
        auto* rig = MakeRig();
        rig->influenceRadius = k.radius;
        rig->AddTarget(At(k.target));
        rig->ComputeLookAhead();
        EXPECT_FLOAT_EQ(rig->lookAheadOffset.x, k.expectedX);
        EXPECT_FLOAT_EQ(rig->lookAheadOffset.y, 0.f);
        // Destroyed at once, not at the end of a frame, so the next case starts without the old
        // rig and its target list.
        Object::DestroyImmediate(rig->gameObject());
    }
    auto* rig = MakeRig();
    // The limits are narrowed so that the pull of the target at 5, 5 goes beyond them and the
    // offset stops at 0.5.
    rig->lookMax = {0.5f, 0.5f};
    rig->AddTarget(At({5, 5, 0}));
    rig->ComputeLookAhead();
    EXPECT_FLOAT_EQ(rig->lookAheadOffset.x, 0.5f) << "within the look limits";
}

TEST_F(Rig, TargetsRegisterOnceAndAnEmptyOneIsAnError) {
    auto* rig = MakeRig();
    Transform* t = At({1, 0, 0});
    rig->AddTarget(t);
    rig->AddTarget(t);
    EXPECT_EQ(rig->targets.size(), 1u);
    EXPECT_THROW(rig->AddTarget(nullptr), UnityException);
    rig->RemoveTarget(t);
    EXPECT_TRUE(rig->targets.empty());

    // The new object is active, so adding the component enables it right there and registers it
    // with the rig made above. The rig therefore has to exist first.
    auto* go = GameObject::Create("follower");
    auto* target = go->AddComponent<FollowCameraTarget>();
    ASSERT_EQ(rig->targets.size(), 1u) << "registered as it was enabled";
    go->SetActive(false);
    EXPECT_TRUE(rig->targets.empty());
    go->SetActive(true);
    EXPECT_EQ(rig->targets.size(), 1u);
    (void)target;
}

TEST_F(Rig, RegisteringWithoutARigIsOneError) {
    auto* target = GameObject::Create("follower")->AddComponent<FollowCameraTarget>();
    // Adding the component already tried to register, as that happens on enable. Clearing the log
    // leaves only the error from the explicit call below.
    log.Clear();
    target->Register();
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(FollowCameraTarget::NoRigLog));
}

// The first rig gets the role because it is free. The second leaves it alone, and the third takes
// it over because it was made with the claim flag.
TEST_F(Rig, ASecondRigTakesTheRoleOnlyWhenItClaimsIt) {
    auto* first = MakeRig("first");
    MakeRig("second");
    EXPECT_EQ(FollowCameraRig::Instance.get(), first);
    auto* third = MakeRig("third", true);
    EXPECT_EQ(FollowCameraRig::Instance.get(), third);
}

// The first step eases from 0 by 0.3 of the distance to the target, so x is 3. The snap moves only
// the transform to 10 and keeps z. The next step adds 0.3 * (10 - 10) = 0 to the eased 3, so the
// camera goes back to 3.
TEST_F(Rig, ASnapLeavesTheEasedPositionAsItWas) {
    auto* rig = MakeRig();
    Transform* followed = At({10, 0, 0});
    rig->followed = Ref<Transform>(followed);
    rig->transform()->setPosition({0, 0, -5});
    Steps(1);
    EXPECT_NEAR(rig->transform()->position().x, 3.f, 1e-5f);
    const Vector3 eased = rig->easedPosition;
    rig->SnapToFollow();
    EXPECT_NEAR(rig->transform()->position().x, 10.f, 1e-5f);
    EXPECT_FLOAT_EQ(rig->transform()->position().z, -5.f);
    EXPECT_EQ(rig->easedPosition, eased);
    Steps(1);
    EXPECT_NEAR(rig->transform()->position().x, 3.f, 1e-5f) << "the next step goes on from the eased position";
}

class Flash : public CameraAndMessages {
protected:
    // The default times make one flash 0.1 + 0.04 + 0.1 = 0.24 s long, or 12 steps.
    ColorFlash* Make(float count, float fadeIn = 0.1f, float hold = 0.04f, float fadeOut = 0.1f) {
        auto* go = GameObject::Create("flash");
        go->SetActive(false);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(std::make_shared<Material>("m"));
        // The own colour is black and the blink colour white, so the red channel directly reads
        // how far the blend has gone: 0 at rest and 1 at the peak. It is set before activation, so
        // it is in place when the flash component is first enabled.
        renderer->material()->SetColor(ColourBlinkSettings::colourProperty, Color(0, 0, 0, 1));
        auto* flash = go->AddComponent<ColorFlash>();
        flash->values->targetRenderer = Ref<Renderer>(renderer);
        flash->values->blinkColour = Color(1, 1, 1, 1);
        flash->values->fadeInTime = fadeIn;
        flash->values->holdTime = hold;
        flash->values->fadeOutTime = fadeOut;
        flash->values->blinkCount = count;
        go->SetActive(true);
        material = renderer->material();
        return flash;
    }
    float Red() const { return material->GetColor(ColourBlinkSettings::colourProperty).r; }
    // The material of the flash made last. Each call to `Make` replaces it, so `Red` does not
    // follow an earlier flash.
    std::shared_ptr<Material> material;
};

TEST_F(Flash, TheCountGivesTheNumberOfFlashes) {
    // A count of 5 is used as it is, 10 gives only 8 flashes, and 0 still gives one.
    for (auto [count, flashes] : {std::pair{5.f, 5}, std::pair{10.f, 8}, std::pair{0.f, 1}}) {
        SCOPED_TRACE(count);
        ColorFlash* flash = Make(count);
        flash->Flash();
        int peaks = 0;
        bool atPeak = false;
        // 500 steps are 10 s. Even ten flashes would take only about 2.4 s, so surplus ones would
        // be counted too.
        for (int i = 0; i < 500; ++i) {
            Steps(1);
            const bool peak = Red() == 1.f;
            // Counts only the step on which the peak is reached. The hold keeps red at 1 for more
            // than one step, and counting each of those would give too many flashes.
            peaks += peak && !atPeak;
            atPeak = peak;
        }
        EXPECT_EQ(peaks, flashes);
        EXPECT_EQ(Red(), 0.f) << "ends on its own colour";
        Object::DestroyImmediate(flash->gameObject());
    }
}

TEST_F(Flash, ADeactivationStopsAFlashAndTheNextEnablePutsTheOwnColourBack) {
    ColorFlash* flash = Make(3);
    flash->Flash();
    // Three steps are 0.06 s, still inside the 0.1 s fade-in, so the object is switched off with a
    // half-blended colour on its material.
    Steps(3);
    ASSERT_GT(Red(), 0.f);
    flash->gameObject()->SetActive(false);
    flash->gameObject()->SetActive(true);
    EXPECT_EQ(Red(), 0.f);
    // 0.4 s more is less than the 0.72 s that three flashes take, so a flash that had carried on
    // would not have finished yet.
    Steps(20);
    EXPECT_EQ(Red(), 0.f) << "the flash stopped with its object";
}

// A fade-in of 0.2 s raises red by 0.1 a step. After three steps the first flash writes 0.3 and
// the second, one step old, writes 0.1. Reading 0.1 shows that both run and that the second writes
// last.
TEST_F(Flash, TwoFlashesRunSideBySideAndTheLaterWriteWins) {
    ColorFlash* flash = Make(1, 0.2f, 0.f, 0.2f);
    flash->Flash();
    Steps(2);
    flash->Flash();
    Steps(1);
    EXPECT_NEAR(Red(), 0.1f, 1e-5f) << "the second one's first step, over the first one's third";
    // 0.6 s is longer than the 0.4 s of one flash, so both have ended and red is back to 0.
    Steps(30);
    EXPECT_EQ(Red(), 0.f);
}

} // namespace
} // namespace lh::table_game::test
