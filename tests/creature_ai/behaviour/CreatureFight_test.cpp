// A seeded fight through the whole frame loop: an aggressive wolf finds a deer of an enemy faction
// by its scan, its attack clip's event hits, the deer fights back and dies once, on the same frame
// in a second run after a runtime reset.
#include <gtest/gtest.h>

#include "creature_ai/CreatureTexts.h"
#include "platform/math/Random.h"
#include "platform/runtime/Runtime.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Runs a whole fight between two creatures with nothing called by hand after the spawn: scanning,
// approach, attack clip, hit event and death all come from stepping frames. Fight() seeds the
// random numbers, adds the attack states to the world's animator controller, spawns both creatures
// and collects the outcome. The test runs it twice with a runtime reset and a rebuilt world
// between, and the two outcomes must agree. That holds only if no state is carried over from the
// first run.
class CreatureFightTest : public CreatureWorld {
protected:
    // The attack trigger plays the attack clip, whose event delivers the hit half-way.
    void AddAttackStates() {
        attackClip->AddEvent(engine::AnimationEvent(0.5f, std::string(T::MeleeHitEvent)));
        // A transition from any state lets the attack trigger start the clip whatever the creature
        // is playing at the time.
        auto& attack = controller->layers[0].anyStateTransitions.emplace_back();
        attack.destinationState = "Attack";
        attack.conditions.push_back({engine::AnimatorConditionMode::If, std::string(T::AttackParam)});
        auto& back = controller->AddTransition("Attack", "Idle");
        back.hasExitTime = true;
        // Exit time is counted in clip lengths, so 1 lets the clip play to its end before the
        // return to Idle. An earlier exit could cut off the event that delivers the hit.
        back.exitTime = 1.f;
    }

    struct Outcome {
        int deathFrame = -1;
        int deaths = 0;
        int wolfHealth = 0;
        bool deerFoughtBack = false;
    };

    Outcome Fight() {
        // Seeding comes before the creatures are spawned, so that anything drawn during the spawn
        // is repeated as well.
        engine::Random::InitState(4321);
        // This adds to the shared clip and controller, so it may run once per built world. A
        // second call on the same world would add a second hit event.
        AddAttackStates();
        CreatureAiSystem* wolf = Spawn(CreaturePrefab(
                                           [](CreatureAiSystem& s) {
                                               s.gameObject()->setTag(std::string(T::CreatureTag));
                                               s.behaviourKind = BehaviourKind::Aggressive;
                                               s.faction = 2;
                                               s.factionRelations = {{1, static_cast<int32_t>(Relation::Enemy)}};
                                               s.meleeAttacks = {AttackVariant{}};
                                               // The wolf deals 3 to 6 a hit against the deer's 1
                                               // to 3 and starts with 40 health, so that the deer
                                               // is the one to die.
                                               s.meleeAttacks[0].minDamage = 3;
                                               s.meleeAttacks[0].maxDamage = 6;
                                               s.maxHealth = 40;
                                               s.retreatMode = 0;
                                           },
                                           "Wolf"),
                                       {24.f, 0.f, 30.f});
        CreatureAiSystem* deer = Spawn(CreaturePrefab(
                                           [](CreatureAiSystem& s) {
                                               s.gameObject()->setTag(std::string(T::CreatureTag));
                                               // A passive deer does not open the fight, but with
                                               // steady confidence it answers once it is attacked.
                                               s.behaviourKind = BehaviourKind::Passive;
                                               s.confidence = Confidence::Steady;
                                               s.faction = 1;
                                               s.factionRelations = {{2, static_cast<int32_t>(Relation::Enemy)}};
                                               s.meleeAttacks = {AttackVariant{}};
                                               s.meleeAttacks[0].minDamage = 1;
                                               s.meleeAttacks[0].maxDamage = 3;
                                               s.wanderType = WanderType::Stationary;
                                               s.retreatMode = 0;
                                           },
                                           "Deer"),
                                       {32.f, 0.f, 30.f});
        Outcome out;
        deer->onDeathEvent.AddListener([&] {
            // Deaths are counted, not just marked, so that an event raised twice is noticed.
            ++out.deaths;
            out.deathFrame = engine::Time::frameCount();
        });
        // The limit is one minute of frames. If nobody dies the count stays at 0 and the test
        // fails on it.
        for (int frame = 0; frame < 60 * 60 && out.deaths == 0; ++frame) {
            Step();
            // The target is looked at on every frame, because it may be dropped again by the time
            // the fight is over.
            if (deer->currentTarget.get() == wolf->transform()) out.deerFoughtBack = true;
        }
        // Two more seconds give a wrong second death event time to show up before the outcome is
        // returned.
        Step(120);
        out.wolfHealth = wolf->health;
        return out;
    }
};

TEST_F(CreatureFightTest, TheDeerFightsBackAndDiesOnceOnTheSameFrameAfterAReset) {
    const Outcome first = Fight();
    EXPECT_EQ(first.deaths, 1);
    EXPECT_TRUE(first.deerFoughtBack);
    EXPECT_LT(first.wolfHealth, 40) << "the deer's hits land too";

    engine::Runtime::Reset();
    BuildWorld();
    const Outcome second = Fight();
    EXPECT_EQ(second.deaths, 1);
    // This is the absolute frame number, so it can match only if the reset also starts the frame
    // count again.
    EXPECT_EQ(second.deathFrame, first.deathFrame);
    EXPECT_EQ(second.wolfHealth, first.wolfHealth);
}

} // namespace
