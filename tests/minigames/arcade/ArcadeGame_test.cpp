// The arcade shooter in a scene built in code: the event hub, the ship, shots and bunkers, the
// formation, the wanderer, the screens and the flow of waves and score.
#include "tests/minigames/arcade/ArcadeTest.h"

#include <utility>

#include "platform/math/Random.h"
#include "platform/object/Object.h"

namespace lh::arcade::test {
namespace {

// Gathers the shots in the scene at this moment, by owner: 0 for the ship, 1 for the invaders. The
// pointers last only as long as the shots, so the tests call this again after stepping.
std::vector<ArcadeProjectile*> Shots(int owner) {
    std::vector<ArcadeProjectile*> out;
    for (auto* p : FindObjectsOfType<ArcadeProjectile>())
        if (p->owner == owner) out.push_back(p);
    return out;
}

TEST_F(ArcadeTest, EventsRunInOrderNestAndClearKeepsTheFlag) {
    ArcadeGameEvents::RaisePlayerHit(); // nobody listens: nothing happens
    std::vector<std::string> calls;
    const Action<> stopped([&] { calls.push_back("stopped"); });
    ArcadeGameEvents::GameStopped.Add(stopped);
    // Adding the same action twice is not merged into one, which is why "stopped" is expected
    // twice at the end.
    ArcadeGameEvents::GameStopped.Add(stopped);
    // Raising an event inside a handler runs the inner handlers straight away, not after the outer
    // event. So "cleared" falls between "hit" and "hit done".
    ArcadeGameEvents::TargetHit.Add([&](ArcadeInvader*) {
        calls.push_back("hit");
        ArcadeGameEvents::RaiseWaveCleared();
        calls.push_back("hit done");
    });
    ArcadeGameEvents::WaveCleared.Add([&] { calls.push_back("cleared"); });
    // The flag is already set when the GameStarted handlers run; "?" would appear in the list if
    // it were set after them.
    ArcadeGameEvents::GameStarted.Add([&] { calls.push_back(ArcadeGameEvents::IsPlaying ? "started playing" : "?"); });
    ArcadeGameEvents::StartGame();
    ArcadeGameEvents::RaiseTargetHit(nullptr);
    ArcadeGameEvents::StopGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"started playing", "hit", "cleared", "hit done", "stopped", "stopped"}));

    ArcadeGameEvents::StartGame();
    // Clear drops the subscribers but leaves the flag as it is. StopGame below therefore changes
    // nothing in the list of calls.
    ArcadeGameEvents::Clear();
    EXPECT_TRUE(ArcadeGameEvents::IsPlaying);
    const size_t before = calls.size();
    ArcadeGameEvents::StopGame();
    ArcadeGameEvents::RaiseTargetHit(nullptr);
    EXPECT_EQ(calls.size(), before);
}

TEST_F(ArcadeTest, TheSpawnersTeardownDropsEverySubscriberAndStopsPlay) {
    BuildScene(1, 1);
    StartPlaying();
    EXPECT_TRUE(ArcadeGameEvents::TargetHit.HasSubscribers());
    Object::Destroy(spawner->gameObject());
    // Destroy takes effect with the frame, so the teardown has run only after this step.
    Step();
    EXPECT_FALSE(ArcadeGameEvents::IsPlaying);
    EXPECT_FALSE(ArcadeGameEvents::TargetHit.HasSubscribers());
    EXPECT_FALSE(ArcadeGameEvents::GameStarted.HasSubscribers());
}

TEST_F(ArcadeTest, ShipMovesAndFiresOnlyWhilePlayingOneShotPerPress) {
    BuildScene(1, 1);
    Step();
    // Axis and key are held before play begins, so ten frames without movement or shot show that
    // the ship ignores input until then.
    InputDevice::SetAxis("Horizontal", 1.f);
    InputDevice::PressKey(KeyCode::Space);
    Step(10);
    EXPECT_FLOAT_EQ(ship->transform()->position().x, 0.f);
    EXPECT_TRUE(Shots(0).empty());
    // A shot needs a new press. A key left down from here would spoil the count of presses after
    // the start.
    InputDevice::ReleaseKey(KeyCode::Space);

    spawner->Restart();
    // Restart does not begin play by itself at once, so the test waits for the flag.
    ASSERT_TRUE(StepUntil([] { return ArcadeGameEvents::IsPlaying; }, 60));
    Step(120); // field 10, ship 1, margin 0.5: E = 5.5, limits -4 and 4
    EXPECT_FLOAT_EQ(ship->transform()->position().x, 4.f);
    InputDevice::SetAxis("Horizontal", -1.f);
    // Twice the frames of the first move, because the way from 4 to -4 is twice as long.
    Step(240);
    EXPECT_FLOAT_EQ(ship->transform()->position().x, -4.f);
    InputDevice::ClearAxis("Horizontal");

    InputDevice::PressKey(KeyCode::Space);
    Step(20); // held: one shot
    ASSERT_EQ(Shots(0).size(), 1u);
    EXPECT_FLOAT_EQ(Shots(0)[0]->speed, ArcadePlayerShooter::ShotSpeed);
    EXPECT_TRUE(ship->shotInFlight);
    InputDevice::ReleaseKey(KeyCode::Space);
    Step();
    // Both inputs fire, but they share one limit: while a shot flies, a new press on either is
    // dropped and not kept for later.
    InputDevice::PressMouseButton(0); // a new press while the shot flies: nothing
    Step(2);
    InputDevice::ReleaseMouseButton(0);
    EXPECT_EQ(Shots(0).size(), 1u);
    // The flag clears when the shot is gone, and only then does the next press fire again.
    ASSERT_TRUE(StepUntil([&] { return !ship->shotInFlight; }, 240)); // gone at the top
    Step();
    EXPECT_TRUE(Shots(0).empty());
    InputDevice::PressKey(KeyCode::Space);
    Step(2);
    EXPECT_EQ(Shots(0).size(), 1u);
    EXPECT_EQ(Played("clip4"), 0);
}

TEST_F(ArcadeTest, ShotsGoOnTheirFirstContactExceptInvaderShotsThroughInvadersAndShots) {
    BuildScene(1, 1);
    // With play stopped, invaders, bunkers, ship and wanderer stay as they are when hit, so the
    // same pieces can serve all the cases.
    Step(); // nothing plays: the pieces hit do not react
    struct Case {
        int owner;
        std::string target;
        bool destroyed;
    };
    // Owner 0 is the ship, whose shots end on everything listed. Owner 1 is the invaders, whose
    // shots pass through invaders and other invader shots but end on the ship and on bunkers.
    const Case cases[] = {{0, "invader", true},  {0, "bunker", true},   {0, "invader shot", true},
                          {0, "wanderer", true}, {1, "invader", false}, {1, "invader shot", false},
                          {1, "ship", true},     {1, "bunker", true}};
    for (const Case& c : cases) {
        Ref<GameObject> other;
        Vector3 at;
        if (c.target == "invader") at = InvaderAt(0)->transform()->position();
        if (c.target == "bunker") at = bunkers[0]->transform()->position();
        if (c.target == "wanderer") at = wanderer->transform()->position();
        if (c.target == "ship") at = ship->transform()->position();
        if (c.target == "invader shot") {
            at = Vector3(3.5f, 0.f, 0.f);
            // Speed 0 keeps the shot on the spot; the shot under test is placed right on it, so
            // they touch without any flight.
            other = Ref<GameObject>(Instantiate(ShotPrefab(1, 0.f), at, Quaternion::identity()));
        }
        Ref<GameObject> shot(Instantiate(ShotPrefab(c.owner, 0.f), at, Quaternion::identity()));
        int raised = 0;
        // Counts the callbacks as well as the destruction: a shot touching something for several
        // frames must still report its end once.
        shot->GetComponent<ArcadeProjectile>()->onDestroyed.Add([&] { ++raised; });
        Step(3);
        EXPECT_EQ(!shot, c.destroyed) << c.owner << " on " << c.target;
        EXPECT_EQ(raised, c.destroyed ? 1 : 0) << c.owner << " on " << c.target;
        // A shot that survived would stay in the scene and touch the target of the next case.
        // Either object may already be gone, hence the checks.
        if (shot) Object::Destroy(shot.get());
        if (other) Object::Destroy(other.get());
        Step();
    }
}

TEST_F(ArcadeTest, BunkerTakesThreeShotsOrOneInvaderAndStaysHidden) {
    BuildScene(1, 1);
    Step();
    ArcadeBunker* b = bunkers[0];
    // Parked far below with speed 0, this shot only supplies a collider. The trigger handler is
    // called by hand, so the number of hits does not depend on physics frames.
    auto* shotCollider =
        Instantiate(ShotPrefab(0, 0.f), Vector3(0, -10, 0), Quaternion::identity())->GetComponent<Collider2D>();
    for (int i = 0; i < 2; ++i) b->OnTriggerEnter2D(shotCollider);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    b->OnTriggerEnter2D(shotCollider);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // A hit on a hidden bunker still counts: four hits take the 3 points to -1. The bunker must
    // stay hidden below zero too, not just at exactly zero.
    b->OnTriggerEnter2D(shotCollider);
    EXPECT_EQ(b->hitPoints, -1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    b->Restore();
    EXPECT_EQ(b->hitPoints, 3);
    // One touch by an invader is enough, although Restore has just put back all 3 points.
    b->OnTriggerEnter2D(InvaderAt(0)->collider.get());
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(ArcadeTest, FormationBuildsRowByRowAndStepsDownOnceAtTheEdge) {
    BuildScene(3, 4);
    Step();
    ASSERT_EQ(formation->invaders.size(), 12u);
    // Four columns 0.8 apart, centred on x = 0, run from -1.2 to 1.2. Index 3 ends the first row
    // and index 4 begins the second, 0.8 higher at 2.0.
    EXPECT_NEAR((InvaderAt(0)->transform()->position() - Vector3(-1.2f, 1.2f, 0.f)).magnitude(), 0.f, 1e-5f);
    EXPECT_NEAR((InvaderAt(3)->transform()->position() - Vector3(1.2f, 1.2f, 0.f)).magnitude(), 0.f, 1e-5f);
    EXPECT_NEAR((InvaderAt(4)->transform()->position() - Vector3(-1.2f, 2.0f, 0.f)).magnitude(), 0.f, 1e-5f);
    EXPECT_EQ(InvaderAt(11)->transform()->parent(), formation->transform());
    StartPlaying();
    // The right-hand column (three invaders) reaches E - 0.9 = 4.6 together: one step down, one turn.
    ASSERT_TRUE(StepUntil([&] { return formation->direction.x < 0.f; }, 600));
    EXPECT_NEAR(formation->transform()->position().y, 1.6f, 1e-5f);
    EXPECT_GE(InvaderAt(3)->transform()->position().x, 4.6f - 0.02f);
    // These frames would reveal a second step down or a second turn, whether caused by the other
    // two invaders of the column or by the formation still being at the edge on the next frame.
    Step(30);
    EXPECT_NEAR(formation->transform()->position().y, 1.6f, 1e-5f);
    EXPECT_LT(formation->direction.x, 0.f);
}

TEST_F(ArcadeTest, OneLiveInvaderFiresEveryTurn) {
    BuildScene(1, 1);
    formation->minimumFireInterval = formation->maximumFireInterval = 0.f;
    StartPlaying();
    // A hit on the ship would end the wave and with it the firing that is being counted.
    ship->transform()->setPosition({-4, -4, 0}); // out of the line of fire
    Shots(1);                                    // none yet
    const size_t before = Shots(1).size();
    Step(10);
    // Clock 0 is not past the interval 0: the first turn only counts, every later one fires.
    EXPECT_GE(Shots(1).size() - before, 9u);
    for (auto* s : Shots(1)) EXPECT_EQ(s->direction, Vector3::down());
}

TEST_F(ArcadeTest, ClearedWavesSpeedUpTheCurveAndALostWaveRestoresIt) {
    BuildScene(1, 1);
    StartPlaying();
    // Each round waits for the stop and then for the next start, so the curve and the formation
    // are read only after the new wave is laid out.
    for (int wave = 0; wave < 2; ++wave) {
        ShipShotAt(InvaderAt(0)->transform()->position());
        ASSERT_TRUE(StepUntil([] { return !ArcadeGameEvents::IsPlaying; }, 10));
        EXPECT_FALSE(InvaderAt(0)->IsAlive());
        ASSERT_TRUE(StepUntil([] { return ArcadeGameEvents::IsPlaying; }, 300));
        EXPECT_TRUE(InvaderAt(0)->IsAlive());
    }
    auto keys = formation->speedCurve.keys();
    // Two cleared waves raise both keys by 0.1 in all, from 1 to 1.1 and from 3 to 3.1. A lost
    // wave puts back the starting values checked further down.
    EXPECT_NEAR(keys[0].value, 1.1f, 1e-5f);
    EXPECT_NEAR(keys[1].value, 3.1f, 1e-5f);
    // Two invaders at 10 points each; the score carries over a cleared wave.
    EXPECT_EQ(scoreText->text(), "20");
    // An invader shot placed on the ship loses the wave. The ship's model is hidden at once and
    // comes back with the next start, when the score is back at 0 as well.
    Instantiate(ShotPrefab(1, 0.f), ship->transform()->position(), Quaternion::identity());
    ASSERT_TRUE(StepUntil([] { return !ArcadeGameEvents::IsPlaying; }, 10));
    EXPECT_FALSE(ship->model->activeSelf());
    ASSERT_TRUE(StepUntil([] { return ArcadeGameEvents::IsPlaying; }, 300));
    keys = formation->speedCurve.keys();
    EXPECT_FLOAT_EQ(keys[0].value, 1.f);
    EXPECT_FLOAT_EQ(keys[1].value, 3.f);
    EXPECT_EQ(scoreText->text(), "0");
    EXPECT_TRUE(ship->model->activeSelf());
}

TEST_F(ArcadeTest, ScoreFollowsHitsBonusesAndLosses) {
    BuildScene(3, 4);
    StartPlaying();
    // All the shots are placed before a frame runs, so the whole formation is hit together. Every
    // invader must still count once, and the wave may be cleared only once.
    for (size_t i = 0; i < formation->invaders.size(); ++i) ShipShotAt(InvaderAt(i)->transform()->position());
    ASSERT_TRUE(StepUntil([] { return !ArcadeGameEvents::IsPlaying; }, 10));
    EXPECT_EQ(spawner->score, 3 * 4 * 10);
    EXPECT_EQ(Played("clip3"), 1);
    EXPECT_EQ(Played("clip1"), 12);
    EXPECT_TRUE(winPanel->activeSelf());
    ASSERT_TRUE(StepUntil([] { return ArcadeGameEvents::IsPlaying; }, 300));
    EXPECT_EQ(scoreText->text(), "120"); // the kept score at the next layout
    // The bonus is 300, which takes the kept 120 to 420; adding 25 then makes 445.
    wanderer->Hit();
    Step();
    EXPECT_EQ(scoreText->text(), "420");
    spawner->AddScore(25);
    EXPECT_EQ(spawner->score, 445);
    // Raising the event stands in for a real hit: the screen and the reset of the score depend on
    // the event alone.
    ArcadeGameEvents::RaisePlayerHit();
    EXPECT_TRUE(losePanel->activeSelf());
    ASSERT_TRUE(StepUntil([] { return ArcadeGameEvents::IsPlaying; }, 300));
    EXPECT_EQ(scoreText->text(), "0");
}

TEST_F(ArcadeTest, FlashTimelineAndButtonsFollowStartAndStop) {
    BuildScene(1, 1);
    // Set by hand to the opposite of what a start would give, so the frames that follow show that
    // the screens leave the button alone before the first event.
    button->setInteractable(false);
    Step(5);
    EXPECT_FALSE(button->interactable()); // the scene's state until the first start or stop
    int called = 0;
    screens->ShowLose([&] { ++called; });
    // Sampled mid-interval, 0.05 s a frame: shown, hidden, shown, hidden, shown (1.0 s), hidden.
    const std::pair<int, bool> samples[] = {{5, true}, {10, false}, {10, true}, {10, false}, {10, true}, {10, true}};
    // The samples fall at 0.25, 0.75, 1.25, 1.75, 2.25 and 2.75 s. The panel changes every 0.5 s,
    // but its last showing lasts from 2.0 to 3.0 s, so both final samples are true.
    for (const auto& [frames, shown] : samples) {
        Step(frames, 0.05f);
        EXPECT_EQ(losePanel->activeSelf(), shown) << Time::time();
    }
    EXPECT_EQ(called, 0);
    // Goes on from 2.75 to 3.1 s, past the end of the last showing. The callback must have run
    // once by then and not before.
    Step(7, 0.05f);
    EXPECT_FALSE(losePanel->activeSelf());
    EXPECT_EQ(called, 1);

    spawner->Restart();
    ASSERT_TRUE(StepUntil([] { return ArcadeGameEvents::IsPlaying; }, 60));
    EXPECT_TRUE(button->interactable());
    ArcadeGameEvents::StopGame();
    EXPECT_FALSE(button->interactable());
}

TEST_F(ArcadeTest, NothingEndsAWaveTwice) {
    // An invader shot reaching the ship during the win flash changes nothing.
    BuildScene(1, 1);
    StartPlaying();
    ShipShotAt(InvaderAt(0)->transform()->position());
    ASSERT_TRUE(StepUntil([] { return !ArcadeGameEvents::IsPlaying; }, 10));
    Instantiate(ShotPrefab(1, 0.f), ship->transform()->position(), Quaternion::identity());
    Step(5);
    EXPECT_TRUE(ship->model->activeSelf());
    EXPECT_FALSE(losePanel->activeSelf());
    int starts = 0;
    // Added after the win, so it counts only the start that follows it. If the late shot had ended
    // the wave again, a second restart could show up within the 300 frames.
    ArcadeGameEvents::GameStarted.Add([&] { ++starts; });
    Step(300);
    EXPECT_EQ(starts, 1);
    // Still the 10 points of the single kill: the late shot neither lost the wave nor reset the
    // score.
    EXPECT_EQ(spawner->score, 10);

    // A ship shot reaching the last invader after the ship was hit does not clear the wave.
    ArcadeGameEvents::RaisePlayerHit();
    ShipShotAt(InvaderAt(0)->transform()->position());
    Step(5);
    // Play had stopped before this shot arrived, so the invader ignores it. Were it killed, the
    // last of the formation would be gone and a win would be reported on top of the loss.
    EXPECT_TRUE(InvaderAt(0)->IsAlive());
    EXPECT_EQ(formation->Killed(), 0);
    EXPECT_FALSE(winPanel->activeSelf());
    EXPECT_EQ(spawner->score, 10);
}

TEST_F(ArcadeTest, OnlyAShipShotOnTheWandererGivesTheBonus) {
    BuildScene(1, 1);
    StartPlaying();
    // Both shots land on the wanderer in the same way; only the owner differs, and only owner 0
    // earns the 300.
    Instantiate(ShotPrefab(1, 0.f), wanderer->transform()->position(), Quaternion::identity());
    Step(5);
    EXPECT_EQ(spawner->score, 0);
    ShipShotAt(wanderer->transform()->position());
    Step(5);
    EXPECT_EQ(spawner->score, 300);
}

TEST_F(ArcadeTest, WandererWaitsFliesAcrossAndRepositionsWhenHit) {
    BuildScene(1, 1);
    wanderer->minimumWait = wanderer->maximumWait = 0.5f;
    // 0.125 has an exact binary form, so four frames add up to exactly 0.5 with no rounding. After
    // three frames, at 0.375, the wanderer still waits; at 0.5 it flies, so reaching the wait time
    // is enough.
    Step(1, 0.125f);
    const Vector3 start = wanderer->spot;
    // The starting point is drawn at random, so the test accepts either one.
    EXPECT_TRUE(start == wanderer->pointA->position() || start == wanderer->pointB->position());
    Step(2, 0.125f);
    EXPECT_EQ(wanderer->state, ArcadeWanderer::Waiting);
    Step(1, 0.125f); // exactly 0.5 s
    EXPECT_EQ(wanderer->state, ArcadeWanderer::Flying);
    const Vector3 goal =
        start == wanderer->pointA->position() ? wanderer->pointB->position() : wanderer->pointA->position();
    ASSERT_TRUE(StepUntil([&] { return wanderer->state == ArcadeWanderer::Waiting; }, 600));
    // The timer starts again from zero on arrival, or the next wait would be cut short by the last
    // one.
    EXPECT_NEAR(wanderer->timer, 0.f, 1e-6f);
    (void)goal;

    // A hit while waiting: the wait, then the point, drawn anew, and the bonus.
    wanderer->minimumWait = 1.f;
    wanderer->maximumWait = 5.f;
    int bonuses = 0;
    ArcadeGameEvents::BonusHit.Add([&] { ++bonuses; });
    // Draws the numbers the wanderer is about to draw, then puts the generator back so that Hit
    // sees the same sequence. The order counts: first the wait as a float, then the whole number
    // for the point. Another draw in Hit, or a swap of the two, breaks the checks below.
    const auto seed = Random::state();
    const float wait = Random::Range(1.f, 5.f);
    const int r = Random::Range(0, 100);
    Random::setState(seed);
    wanderer->Hit();
    Step();
    EXPECT_EQ(bonuses, 1);
    EXPECT_EQ(wanderer->state, ArcadeWanderer::Waiting);
    EXPECT_FLOAT_EQ(wanderer->waitTime, wait);
    // A draw of 0 to 50 picks pointB and a higher one pointA, so the two are not quite equally
    // likely.
    EXPECT_EQ(wanderer->spot, r <= 50 ? wanderer->pointB->position() : wanderer->pointA->position());

    // Speed 0: flying for ever at the start point.
    wanderer->speed = 0.f;
    // The state is set by hand to skip the wait. With no speed the goal is never reached, so it
    // must neither move nor fall back to waiting.
    wanderer->state = ArcadeWanderer::Flying;
    const Vector3 still = wanderer->transform()->position();
    Step(100);
    EXPECT_EQ(wanderer->state, ArcadeWanderer::Flying);
    EXPECT_EQ(wanderer->transform()->position(), still);
}

// A seeded wave with the ship sweeping and firing: hits, invader shots and the ship's end.
std::vector<std::string> PlaySeededWave(ArcadeTest& test, const std::function<void()>& build,
                                        const std::function<void(int)>& step) {
    // Each event is noted with its frame number, so two runs match only if the same things happen
    // in the same frames.
    std::vector<std::string> events;
    build();
    // The listeners are added after build, once the scene they listen to is in place. They refer
    // to the local list, which is safe to use only while this function runs.
    ArcadeGameEvents::TargetHit.Add(
        [&](ArcadeInvader*) { events.push_back("hit@" + std::to_string(Time::frameCount())); });
    ArcadeGameEvents::PlayerHit.Add([&] { events.push_back("ship@" + std::to_string(Time::frameCount())); });
    ArcadeGameEvents::WaveCleared.Add([&] { events.push_back("cleared@" + std::to_string(Time::frameCount())); });
    (void)test;
    for (int frame = 0; frame < 900; ++frame) {
        // The ship turns every 90 frames. The key goes down at frames 0, 20, 40 and up at 10, 30,
        // 50, because holding it would give a single shot.
        InputDevice::SetAxis("Horizontal", (frame / 90) % 2 == 0 ? 1.f : -1.f);
        if (frame % 20 == 0) InputDevice::PressKey(KeyCode::Space);
        if (frame % 20 == 10) InputDevice::ReleaseKey(KeyCode::Space);
        step(frame);
    }
    return events;
}

TEST_F(ArcadeTest, ASeededWavePlaysTheSameTwice) {
    auto build = [&] {
        BuildScene(2, 3);
        formation->minimumFireInterval = 0.3f;
        formation->maximumFireInterval = 0.6f;
        // Seeding after BuildScene gives the wave the same sequence whatever was drawn while
        // building.
        Random::InitState(1234);
    };
    auto step = [&](int frame) {
        if (frame == 1) spawner->Restart();
        Step();
    };
    const auto first = PlaySeededWave(*this, build, step);
    // Runs the fixture's own teardown and setup in the middle of the test, so the second wave
    // begins in a fresh engine. The bunkers list still points to the pieces of the first scene and
    // has to be emptied before BuildScene runs again.
    TearDown();
    bunkers.clear();
    SetUp();
    const auto second = PlaySeededWave(*this, build, step);
    // Two empty lists would be equal as well, so the comparison needs at least one event to mean
    // anything.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace lh::arcade::test
