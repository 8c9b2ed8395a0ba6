// A whole match on a table built in code, both sides AI: goals counted by side, serves, the end and
// its report, rematch, level changes, the buttons locked while serving, and missing references.
#include "tests/minigames/table_game/TableGameTest.h"

#include <string>
#include <vector>

#include "core/GameSignals.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"

namespace lh::table_game::test {
namespace {

// Records the manager's events as text in one list, so the tests can check their order as well as
// their number. The report sent through `GameSignals` goes into a list of its own.
class MatchManagerTest : public TableGameTest {
protected:
    // Listeners are added before `StartMatch`, so the first serve is recorded too. It returns once
    // the puck is on the table. A failed `ASSERT` in here or in `Score` leaves only the helper,
    // not the test that called it.
    void Start(int target = 2) {
        manager = BuildTable();
        manager->config.targetScore = target;
        endPanel = GameObject::Create("end");
        endPanel->SetActive(false);
        // The end panel starts hidden, so finding it active later means that the manager showed
        // it.
        manager->endPanel = Ref<GameObject>(endPanel);
        Enable();
        Step(1);
        manager->GoalScored.Add([this](PlayerSide s) { events.push_back("goal " + std::to_string(int(s))); });
        manager->MatchOver.Add([this](PlayerSide s) { events.push_back("over " + std::to_string(int(s))); });
        manager->PuckServed.Add([this](MatchManager*) { events.push_back("served"); });
        manager->MatchRestarted.Add([this] { events.push_back("restarted"); });
        GameSignals::Message->AddListener([this](const std::string& m) { messages.push_back(m); });
        manager->StartMatch();
        ASSERT_TRUE(StepUntil([&] { return manager->puck() != nullptr; }));
    }
    // Puts the puck into the goal and waits for the trigger.
    void Score(MatchGoal* goal) {
        ASSERT_TRUE(StepUntil([&] { return manager->puck() != nullptr; }));
        Puck* puck = manager->puck();
        // Stopped first, so the puck does not leave the goal on its old speed before the trigger
        // is noticed.
        puck->rigidbody()->setVelocity({0, 0});
        puck->transform()->setPosition(goal->transform()->position());
        // Success means that a new event was recorded, so `Score` works only when the test has a
        // listener that adds to `events`.
        const size_t before = events.size();
        ASSERT_TRUE(StepUntil([&] { return events.size() > before; }, 10));
    }
    MatchManager* manager = nullptr;
    GameObject* endPanel = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> messages;
};

// The target of 3 keeps one goal from ending the match. The side that let the goal in gets the
// next serve: goal 1 was hit, so the puck appears near x = -3, the serve point of side 1.
TEST_F(MatchManagerTest, GoalOneScoresForSideTwoAndServesAtTheSideOnePoint) {
    Start(3);
    EXPECT_EQ(events, std::vector<std::string>{"served"});
    EXPECT_EQ(manager->puck()->transform()->position(), Vector3(0, 0, 0)) << "the first serve is central";
    Score(goal1);
    EXPECT_EQ(manager->GetScore(PlayerSide::Side2), 1);
    EXPECT_EQ(manager->GetScore(PlayerSide::Side1), 0);
    EXPECT_EQ(events.back(), "goal 2");
    ASSERT_TRUE(StepUntil([&] { return manager->puck() != nullptr; }));
    const Vector3 at = manager->puck()->transform()->position();
    EXPECT_NEAR(at.x, -3.f, 0.2f);
    EXPECT_EQ(manager->paddle1()->transform()->position().x, -8.f) << "paddles back on their spawn points";
}

TEST_F(MatchManagerTest, TheTargetGoalEndsTheMatchThenTheEndPanelShows) {
    Start(2);
    Score(goal2);
    Score(goal2);
    EXPECT_EQ(manager->GetScore(PlayerSide::Side1), 2);
    ASSERT_GE(events.size(), 2u);
    // For the winning goal `MatchOver` is raised before `GoalScored`, so a goal listener can
    // already know that the match has ended.
    EXPECT_EQ(events[events.size() - 2], "over 1");
    EXPECT_EQ(events.back(), "goal 1");
    EXPECT_EQ(messages, std::vector<std::string>{std::string(MatchFinishedMessage)});
    // Well beyond the serve delay of 0.5 s, so a puck served by mistake would be here by now. The
    // panel is not due yet; the 25 steps below bring the wait to 95 steps, about 1.58 s, and by
    // then it must be visible.
    Step(70); // 1.17 s
    EXPECT_FALSE(endPanel->activeSelf());
    EXPECT_EQ(manager->puck(), nullptr) << "no serve after the end";
    Step(25);
    EXPECT_TRUE(endPanel->activeSelf());

    events.clear();
    manager->Rematch();
    // A rematch puts the puck in the centre at once, without the pause and without a served event.
    EXPECT_EQ(events, std::vector<std::string>{"restarted"});
    EXPECT_FALSE(endPanel->activeSelf());
    EXPECT_EQ(manager->GetScore(PlayerSide::Side1), 0);
    ASSERT_NE(manager->puck(), nullptr);
    EXPECT_EQ(manager->puck()->transform()->position(), Vector3(0, 0, 0));
    Score(goal1);
    Score(goal1);
    // One message from each of the two matches.
    EXPECT_EQ(messages.size(), 2u) << "a rematch ends with the same report";
}

TEST_F(MatchManagerTest, ATargetOfZeroNeverEnds) {
    Start(0);
    for (int i = 0; i < 3; ++i) Score(goal1);
    EXPECT_EQ(manager->GetScore(PlayerSide::Side2), 3);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(StepUntil([&] { return manager->puck() != nullptr; }));
}

TEST_F(MatchManagerTest, SetModeWithAnUnknownLevelChangesNothing) {
    Start();
    // The catalogue is rebuilt with Easy alone, so the lookup for Medium fails. The configured
    // level and the settings object on the paddle must both stay; the settings are compared as
    // pointers, so an equal copy would not pass.
    catalog->entries = {Settings(AiLevel::Easy)};
    catalog->Build();
    auto before = manager->paddle1()->GetComponent<AiPaddle>()->settings;
    manager->SetMode(AiLevel::Medium);
    EXPECT_EQ(manager->config.side1AiLevel, AiLevel::Easy);
    EXPECT_EQ(manager->paddle1()->GetComponent<AiPaddle>()->settings, before);
}

// `Start` is not used because it waits for the serve, and the lock must be seen during the pause
// before it.
TEST_F(MatchManagerTest, ButtonsLockDuringThePauseAndAStoppedPauseFreesThem) {
    manager = BuildTable();
    auto* button = GameObject::Create("button")->AddComponent<Button>();
    Enable();
    Step(1);
    manager->StartMatch();
    EXPECT_FALSE(button->interactable());
    // Created while the first pause is running, so only a fresh search for buttons can find and
    // lock it.
    auto* late = GameObject::Create("late")->AddComponent<Button>();
    manager->StartMatch(); // the running pause is stopped, a new one locks again
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(late->interactable()) << "found by the second spawn";
    ASSERT_TRUE(StepUntil([&] { return manager->puck() != nullptr; }));
    EXPECT_TRUE(button->interactable());
    // 40 steps are about 0.67 s, longer than the whole serve delay, so a first pause that was
    // still alive would have served its own puck by now.
    Step(40);
    EXPECT_EQ(FindObjectsOfType<Puck>().size(), 1u) << "the stopped pause serves no second puck";
    // `Score` waits for `events` to grow, and without `Start` nothing has been recording them.
    manager->GoalScored.Add([this](PlayerSide) { events.push_back("goal"); });

    Score(goal1);
    EXPECT_FALSE(button->interactable());
    // A rematch during the pause stops it, and the buttons must not stay locked by a pause that
    // never finishes.
    manager->Rematch();
    EXPECT_TRUE(button->interactable());
}

TEST_F(MatchManagerTest, EachMissingReferenceIsNamedAndTheMatchDoesNothing) {
    // The order of this list is the order in which the manager checks its references. The loop
    // below removes the current one and all that follow, so a changed order would name a different
    // reference.
    const std::vector<std::pair<std::string, std::function<void(MatchManager&)>>> cases = {
        {"serve point of side 1", [](MatchManager& m) { m.servePoint1 = {}; }},
        {"serve point of side 2", [](MatchManager& m) { m.servePoint2 = {}; }},
        {"centre serve point", [](MatchManager& m) { m.centreServePoint = {}; }},
        {"spawn point of side 1", [](MatchManager& m) { m.spawnPoint1 = {}; }},
        {"spawn point of side 2", [](MatchManager& m) { m.spawnPoint2 = {}; }},
        {"zone of side 2", [](MatchManager& m) { m.zone2 = {}; }},
        {"zone of side 1", [](MatchManager& m) { m.zone1 = {}; }},
        {"side 1 paddle prefab", [](MatchManager& m) { m.config.side1PaddlePrefab = nullptr; }},
        {"side 2 paddle prefab", [](MatchManager& m) { m.config.side2PaddlePrefab = nullptr; }},
        {"AI catalogue", [](MatchManager& m) { m.catalogue = {}; }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        MatchManager* m = BuildTable(false);
        // Every later reference missing too: the first in the order is the one named.
        for (size_t j = i; j < cases.size(); ++j) cases[j].second(*m);
        // A capture for this case alone, made after the table is built, so it counts only what
        // waking the manager logs.
        LogCapture log;
        Enable();
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains(LogType::Error, cases[i].first));
        // After the failed check none of these calls may throw, spawn a paddle or log their way
        // into a running match.
        m->StartMatch();
        m->Rematch();
        m->SetMode(AiLevel::Hard);
        Step(2);
        EXPECT_TRUE(FindObjectsOfType<TouchPaddle>().empty());
        // The reset clears the whole runtime for the next case, so the gravity and tags that
        // `SetUp` gave the first table have to be set again.
        Runtime::Reset();
        Physics2D::gravity = {0, 0};
        Tags::Define(std::string(PuckTag));
        Tags::Define(std::string(GoalTag));
    }
}

// The goals and the final positions of a seeded AI-versus-AI match, fixed step by fixed step.
struct Replay {
    std::vector<std::pair<int, int>> goals; // fixed-step count, scoring side
    std::vector<Vector3> finalPositions;
};

class ReplayTest : public MatchManagerTest {
protected:
    Replay Play() {
        // Seeded before the table is built, so random numbers drawn from then on are the same in
        // both runs.
        Random::InitState(1234);
        Replay r;
        manager = BuildTable();
        manager->config.targetScore = 3;
        // The noise weight of 0.3 brings random numbers into the play of both paddles; without
        // noise the replay would say little about the seed.
        catalog->entries = {Settings(AiLevel::Easy, 0.3f), Settings(AiLevel::Hard, 0.3f)};
        catalog->Build();
        Enable();
        Step(1, 0.02f);
        int fixedSteps = 0;
        bool over = false;
        manager->GoalScored.Add([&](PlayerSide s) { r.goals.emplace_back(fixedSteps, int(s)); });
        manager->MatchOver.Add([&](PlayerSide) { over = true; });
        manager->StartMatch();
        // The cap of 6000 steps is 120 s of play, in case the target is not reached. Every 400th
        // step the puck gets a push, to the left at step 399, to the right at 799 and so on, which
        // depends only on the step count and so repeats exactly.
        for (; fixedSteps < 6000 && !over; ++fixedSteps) {
            // Nudge a puck that stalls so that the match moves on.
            if (Puck* puck = manager->puck(); puck && fixedSteps % 400 == 399)
                puck->rigidbody()->setVelocity({fixedSteps % 800 == 399 ? -15.f : 15.f, 3.f});
            Step(1, 0.02f);
        }
        for (TouchPaddle* p : {manager->paddle1(), manager->paddle2()})
            r.finalPositions.push_back(p->transform()->position());
        return r;
    }
};

TEST_F(ReplayTest, ASeededMatchReplaysBitForBitAfterAReset) {
    const Replay first = Play();
    // Both runs must start from the same empty runtime, with gravity and tags put back as `SetUp`
    // had them.
    Runtime::Reset();
    Physics2D::gravity = {0, 0};
    Tags::Define(std::string(PuckTag));
    Tags::Define(std::string(GoalTag));
    const Replay second = Play();
    // Two runs without a goal would also compare equal and prove nothing.
    EXPECT_FALSE(first.goals.empty());
    EXPECT_EQ(first.goals, second.goals);
    ASSERT_EQ(first.finalPositions.size(), second.finalPositions.size());
    for (size_t i = 0; i < first.finalPositions.size(); ++i) {
        // Exact comparison on purpose: a tolerance would hide small differences between the runs.
        EXPECT_EQ(first.finalPositions[i].x, second.finalPositions[i].x);
        EXPECT_EQ(first.finalPositions[i].y, second.finalPositions[i].y);
    }
}

} // namespace
} // namespace lh::table_game::test
