// The command surface of a creature: turning in place (arrival, the endless wait, a new turn over an
// old one, the side of the turn), targets and attacks, leaving combat and the delayed walk home,
// rows counted from 1 or 0, free sources, footsteps per movement mode, weapons, emotes, props and
// spawned effects.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/events_and_effects/TimedDespawn.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Drives one spawned creature through the command methods of its events component and reads the
// outcome from the creature's public fields, agent, animator, audio sources and log. SetUp builds
// the creature afresh for each test, and a test then changes fields, issues a command and checks
// either at once or after Step has moved the clock. An immediate check shows that the command did
// the work itself, while a check after Step covers work spread over frames. A plain Step is 1/60
// s, so waits are written as frame counts just under and just over the limit. Most expected turns
// assume the start pose, at x 30 and z 30 facing +z.
class CreatureCommandsTest : public CreatureWorld {
protected:
    // The base world must exist before Spawn can use it. Passive is also the start kind that
    // LeaveCombat is later expected to restore, so changing it here changes that test. The one
    // Step lets the creature run a frame before the first command reaches it.
    void SetUp() override {
        CreatureWorld::SetUp();
        wolf = Spawn([](CreatureAiSystem& c) {
            c.behaviourKind = BehaviourKind::Passive;
            c.wanderType = WanderType::Stationary;
        });
        events = wolf->events.get();
        Step();
    }
    // One second long, so a source stays busy for calls made in the same frame and is free again
    // after Step(120), which is two seconds.
    static std::shared_ptr<engine::AudioClip> Clip(const char* name) {
        return std::make_shared<engine::AudioClip>(name, 1.f, 1, 44100);
    }

    CreatureAiSystem* wolf = nullptr;
    CreatureAiEvents* events = nullptr;
};

TEST_F(CreatureCommandsTest, ATurnTowardTheOriginEndsOnTheNextFrameAndWaitsBeforeResuming) {
    // The zero vector is taken as the creature's own place and not as a point to face: from x 30,
    // z 30 a real turn would end looking diagonally back, yet the rotation must stay identity. The
    // 1 is the wait in seconds after the turn.
    events->TurnTowardsPosition(engine::Vector3::zero(), 1);
    EXPECT_TRUE(wolf->stopped);
    EXPECT_TRUE(wolf->agent->isStopped());
    Step();
    EXPECT_FLOAT_EQ(wolf->destinationAngle, 0.f) << "toward its own transform: nothing to turn";
    EXPECT_EQ(wolf->transform()->rotation(), engine::Quaternion::identity());
    // 1 + 55 frames are 0.93 s, still inside the wait of one second; the 10 that follow make 66
    // frames or 1.1 s, just past it.
    Step(55);
    EXPECT_TRUE(wolf->stopped);
    Step(10);
    EXPECT_FALSE(wolf->stopped) << "moving again one second later";
    EXPECT_FALSE(wolf->agent->isStopped());
}

TEST_F(CreatureCommandsTest, WaitMinusOneStaysStoppedUntilAnEndTurnCommand) {
    auto* post = engine::GameObject::Create("Post")->transform();
    post->setPosition({40.f, 0.f, 30.f}); // to the right
    events->TurnTowards(post, -1);
    // A destinationAngle of 0 marks the end of the turn. The creature stops turning once it is
    // within its idle threshold, so the facing is compared with that tolerance and not with an
    // exact 90 degrees.
    ASSERT_TRUE(StepUntil([&] { return wolf->destinationAngle == 0.f; }, 300));
    EXPECT_LT(engine::Vector3::Angle(wolf->transform()->forward(), engine::Vector3::right()),
              static_cast<float>(wolf->turnAngleThresholdIdle));
    // Five more seconds, far beyond an ordinary wait, show that -1 has no timeout. Two separate
    // flags hold the creature, its own stopped and the agent's isStopped, and EndTurnTowards is
    // the command that releases both.
    Step(300);
    EXPECT_TRUE(wolf->stopped);
    EXPECT_TRUE(wolf->agent->isStopped());
    events->ResumeMovement();
    EXPECT_TRUE(wolf->stopped) << "resuming clears only the agent's flag";
    events->EndTurnTowards();
    EXPECT_FALSE(wolf->stopped);
    EXPECT_FALSE(wolf->agent->isStopped());
}

// Covers three rules of overlapping turns: which side is chosen at 180 degrees, that a later
// command replaces the running one, and that losing the target ends a turn without an error.
TEST_F(CreatureCommandsTest, ANewTurnStopsTheOldAndATargetBehindTurnsTowardTheASide) {
    auto* behind = engine::GameObject::Create("Behind")->transform();
    behind->setPosition({30.f, 0.f, 20.f});
    auto* ahead = engine::GameObject::Create("Ahead")->transform();
    ahead->setPosition({30.f, 0.f, 45.f});
    wolf->turnAngleThreshold = 5;
    wolf->combatTurnSpeed = 1; // slow: the first frames show the chosen side
    // Turning away from a point straight ahead gives a goal at exactly 180 degrees, where left and
    // right are equally near. The tie must fall to the side of TurnParamA, and at speed 1 two
    // frames are too few to finish the turn and clear the parameter.
    events->TurnAwayFrom(ahead, -1);
    Step(2);
    EXPECT_TRUE(wolf->animator->GetBool(T::TurnParamA)) << "away from ahead is straight behind";
    EXPECT_FALSE(wolf->animator->GetBool(T::TurnParamB));

    wolf->combatTurnSpeed = 720;
    // This replaces a turn with an endless wait. If that older turn survived, its -1 would keep
    // the creature stopped and the wait for stopped to clear below would run out.
    events->TurnTowards(behind, 0);
    Step(3);
    events->TurnTowards(ahead, 0);
    ASSERT_TRUE(StepUntil([&] { return !wolf->stopped; }, 300));
    EXPECT_LT(engine::Vector3::Angle(wolf->transform()->forward(), engine::Vector3::forward()), 25.f)
        << "the last turn wins";
    // One more second gives a leftover turn toward behind the time to pull the creature round
    // again; the facing has to hold.
    Step(60);
    EXPECT_LT(engine::Vector3::Angle(wolf->transform()->forward(), engine::Vector3::forward()), 25.f);

    engine::Object::Destroy(ahead->gameObject());
    // The wait of -1 matters: with 0 the creature would resume as soon as the turn ended, and
    // stopped could not be checked after the target is gone.
    events->TurnTowards(behind, -1);
    engine::Object::Destroy(behind->gameObject());
    Step(2);
    EXPECT_FLOAT_EQ(wolf->destinationAngle, 0.f) << "a vanished transform ends the turn";
    EXPECT_TRUE(wolf->stopped);
}

TEST_F(CreatureCommandsTest, RowsCountFromOneForAttacksAndFromZeroForAbilities) {
    wolf->meleeAttacks = {AttackVariant{}, AttackVariant{}};
    // Attack rows count from 1, so row 2 is index 1.
    events->SetMeleeAttackDamage(2, 7, 9);
    EXPECT_EQ(wolf->meleeAttacks[1].minDamage, 7);
    EXPECT_EQ(wolf->meleeAttacks[1].maxDamage, 9);
    // The two nearest rows outside a list of two. Row 0 would become index -1 and row 3 index 2;
    // both must warn and write nothing, so the first attack keeps its default minimum of 5.
    for (int row : {0, 3}) {
        SCOPED_TRACE(row);
        // Without clearing, the warning from row 0 would also satisfy the check for row 3.
        log.Clear();
        events->SetMeleeAttackDamage(row, 1, 2);
        EXPECT_EQ(wolf->meleeAttacks[0].minDamage, 5);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, CreatureAiEvents::RowOutsideLog));
    }

    auto fire = std::make_shared<CreatureAiPreset>();
    wolf->rangedAbilities = {AbilityVariant{}};
    events->SetRangedAbilityObject(0, fire);
    EXPECT_EQ(wolf->rangedAbilities[0].ability, fire);
    // Ability rows count from 0, so with one entry row 1 is already outside. The list must not
    // grow to make room for it.
    events->SetRangedAbilityObject(1, fire);
    EXPECT_EQ(wolf->rangedAbilities.size(), 1u);
    // A wrong kind of object is not merely refused: the row loses the ability it had, and a
    // warning is logged.
    events->SetRangedAbilityObject(0, std::make_shared<engine::AudioClip>("Not an ability", 1.f, 1, 1));
    EXPECT_FALSE(wolf->rangedAbilities[0].ability);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, CreatureAiEvents::NotAnAbilityLog));
    wolf->lowHealthAbilities = {AbilityVariant{}};
    wolf->summonAbilities = {AbilityVariant{}};
    events->SetLowHealthAbilityObject(0, fire);
    events->SetSummonAbilityObject(0, fire);
    EXPECT_EQ(wolf->lowHealthAbilities[0].ability, fire);
    EXPECT_EQ(wolf->summonAbilities[0].ability, fire);

    auto* point = engine::GameObject::Create("Point")->transform();
    point->setPosition({1.f, 0.f, 2.f});
    events->AddWaypoint(point);
    // The same transform is added twice and both entries stay, as a route may pass a point again.
    // Index 2 is one past the end and removes nothing, while index 0 removes the first entry.
    events->AddWaypoint(point);
    events->RemoveWaypoint(2);
    EXPECT_EQ(wolf->waypoints.size(), 2u);
    events->RemoveWaypoint(0);
    EXPECT_EQ(wolf->waypoints.size(), 1u);
}

// Follows one creature through a chain of commands, so the order matters: each step starts from
// the target, leader and confidence left by the one before.
TEST_F(CreatureCommandsTest, TargetCommandsAttackClearAndFlee) {
    auto* foe = engine::GameObject::Create("Foe")->transform();
    foe->setPosition({30.f, 0.f, 36.f});
    wolf->confidence = Confidence::Timid;
    events->AttackTarget(foe);
    EXPECT_FALSE(wolf->currentTarget) << "a timid creature ignores the command";
    wolf->confidence = Confidence::Steady;
    events->AttackTarget(nullptr);
    EXPECT_TRUE(log.Contains(CreatureAiEvents::NoAttackTargetLog));
    events->AttackTarget(foe);
    EXPECT_EQ(wolf->currentTarget.get(), foe);
    EXPECT_EQ(wolf->chaseLimit, 2000);
    EXPECT_EQ(wolf->combatState, 1);
    EXPECT_EQ(wolf->detection->previousLookTarget.get(), foe);

    wolf->followTarget = foe;
    // The optional flag has three meanings: no value does nothing, false drops the current target
    // alone, and true drops the leader as well.
    events->ClearTarget(std::nullopt);
    EXPECT_EQ(wolf->currentTarget.get(), foe) << "no value: nothing cleared";
    events->ClearTarget(false);
    EXPECT_FALSE(wolf->currentTarget);
    EXPECT_EQ(wolf->followTarget.get(), foe);
    events->ClearTarget(true);
    EXPECT_FALSE(wolf->followTarget);

    events->FleeFrom(foe);
    EXPECT_EQ(wolf->behaviourKind, BehaviourKind::Cautious);
    // Fleeing writes the start confidence, not just the current one. Leaving combat copies the
    // start value back, so the creature stays timid afterwards.
    EXPECT_EQ(wolf->startConfidence, Confidence::Timid);
    EXPECT_EQ(wolf->currentTarget.get(), foe);

    // Set again by hand so that the refusal below depends on these values and not on what FleeFrom
    // happened to leave.
    wolf->behaviourKind = BehaviourKind::Cautious;
    wolf->confidence = Confidence::Timid;
    events->BecomeCompanion(foe);
    EXPECT_NE(wolf->behaviourKind, BehaviourKind::Companion) << "a timid creature stays as it is";
    wolf->confidence = Confidence::Fearless;
    events->BecomeCompanion(foe);
    EXPECT_EQ(wolf->behaviourKind, BehaviourKind::Companion);
    EXPECT_EQ(wolf->followTarget.get(), foe);
    // The foe was the target until now; becoming its companion must drop it as a target, or the
    // creature would be fighting its own leader.
    EXPECT_FALSE(wolf->currentTarget);

    // Both fields start at the opposite of the expected values, so the checks show that the
    // command wrote them.
    wolf->moveRun = 0;
    wolf->avoidObstacles = 1;
    events->SetFollowPosition({3.f, 0.f, 4.f});
    events->SetFollowPosition({3.f, 0.f, 4.f});
    EXPECT_EQ(wolf->followTarget->position(), engine::Vector3(3.f, 0.f, 4.f));
    EXPECT_EQ(wolf->moveRun, 1) << "the marker is followed as a leader is";
    EXPECT_EQ(wolf->avoidObstacles, 0);
    // Counted by name over the hierarchy, because followTarget refers to the latest marker alone
    // and cannot show the earlier one.
    int markers = 0;
    for (engine::GameObject* go : engine::GameObject::AllInHierarchyOrder(false))
        if (go->name() == wolf->creatureName + std::string(CreatureAiEvents::FollowMarkerSuffix)) ++markers;
    EXPECT_EQ(markers, 2) << "a new marker on every call";
}

TEST_F(CreatureCommandsTest, LeaveCombatDropsThePathAndTheTargetAndRestoresTheStartKind) {
    auto* foe = engine::GameObject::Create("Foe")->transform();
    foe->setPosition({30.f, 0.f, 50.f});
    auto* leader = engine::GameObject::Create("Leader")->transform();
    wolf->resumeDelayed = 1; // wandering resumes 1 s later: the path seen is the one left behind
    wolf->moveRunBase = 0;
    wolf->followTarget = leader;
    events->AttackTarget(foe);
    // Kind and confidence are moved away from their start values; otherwise the restore below
    // would pass without doing anything.
    wolf->behaviourKind = BehaviourKind::Aggressive; // as a cautious creature turns in a fight
    wolf->confidence = Confidence::Fearless;
    Step(2);
    ASSERT_TRUE(wolf->agent->hasPath());
    ASSERT_EQ(wolf->combatState, 1);
    // What a scan would have gathered by now.
    wolf->detectedTargets = {foe};
    wolf->detectedObjects = {foe->gameObject()};
    wolf->targetSystem = Spawn(Configure{}, {5.f, 0.f, 5.f});

    // No Step follows, so path, target, detection lists and start values must all be reset before
    // the call returns.
    events->LeaveCombat();
    EXPECT_FALSE(wolf->agent->hasPath());
    EXPECT_FALSE(wolf->agent->pathPending());
    EXPECT_EQ(wolf->combatState, 0);
    EXPECT_FALSE(wolf->currentTarget);
    EXPECT_TRUE(wolf->detectedTargets.empty());
    EXPECT_TRUE(wolf->detectedObjects.empty());
    EXPECT_FALSE(wolf->targetSystem);
    EXPECT_EQ(wolf->followTarget.get(), leader) << "the leader is kept";
    EXPECT_EQ(wolf->behaviourKind, BehaviourKind::Passive);
    EXPECT_EQ(wolf->confidence, wolf->startConfidence);
    EXPECT_EQ(wolf->moveRun, 0);
    EXPECT_FALSE(wolf->animator->GetBool(T::CombatParam));
    EXPECT_FALSE(wolf->returningToStart);
    EXPECT_EQ(wolf->detectionRadius, 18) << "no walk home";
}

TEST_F(CreatureCommandsTest, ReturnToStartLeavesCombatATenthOfASecondLaterAndWalksHome) {
    auto* foe = engine::GameObject::Create("Foe")->transform();
    foe->setPosition({30.f, 0.f, 50.f});
    // Far from the creature, about 28 units away, so the walk takes many frames and the reduced
    // detection radius can be seen before arrival restores it.
    wolf->startPosition = {10.f, 0.f, 10.f};
    events->AttackTarget(foe);
    Step();
    events->ReturnToStart();
    EXPECT_TRUE(wolf->returningToStart);
    Step(5); // 0.083 s
    EXPECT_EQ(wolf->combatState, 1) << "not before 0.1 s";
    EXPECT_EQ(wolf->currentTarget.get(), foe);
    EXPECT_EQ(wolf->detectionRadius, 18);
    Step(2); // 0.117 s
    EXPECT_EQ(wolf->combatState, 0);
    EXPECT_FALSE(wolf->currentTarget);
    EXPECT_EQ(wolf->detectionRadius, 1) << "walking home nearly blind";
    EXPECT_EQ(wolf->moveRun, 1);
    // Up to 40 seconds of frames. Arrival clears returningToStart, and it counts within a few
    // units of the start, hence the 4.5 below.
    ASSERT_TRUE(StepUntil([&] { return !wolf->returningToStart; }, 60 * 40));
    engine::Vector3 at = wolf->transform()->position();
    // The height is dropped so that the distance is measured on the ground plane.
    at.y = 0.f;
    EXPECT_LT(engine::Vector3::Distance(at, wolf->startPosition), 4.5f);
    EXPECT_EQ(wolf->detectionRadius, 18);
}

TEST_F(CreatureCommandsTest, ADeadCreatureStaysDeadThroughTheCombatExitCommands) {
    wolf->healthRecovery = 1; // the combat exit would refill health at once
    events->Kill();
    ASSERT_TRUE(wolf->dead);
    const int health = wolf->health;
    ASSERT_LT(health, 1);
    events->LeaveCombat();
    events->ReturnToDefaultState();
    events->ReturnToStart();
    // 12 frames are 0.2 s, past the 0.1 s after which ReturnToStart leaves combat, so a delayed
    // exit would have refilled the health by now.
    Step(12);
    EXPECT_TRUE(wolf->dead);
    EXPECT_EQ(wolf->health, health) << "attackers see a dead target by its health";
    EXPECT_FALSE(wolf->returningToStart);
}

TEST_F(CreatureCommandsTest, SoundsTakeAFreeSourceAndFootstepsFollowTheMovementMode) {
    engine::AudioSource* a = wolf->audioSourceA.get();
    engine::AudioSource* b = wolf->audioSourceB.get();
    ASSERT_TRUE(a && b);
    wolf->eventSoundsA = {Clip("Howl")};
    events->PlayEventSoundA();
    events->PlayEventSoundA();
    EXPECT_EQ(a->playCount(), 1);
    EXPECT_EQ(b->playCount(), 1) << "the second while the first plays";
    auto* c = wolf->gameObject()->AddComponent<engine::AudioSource>();
    wolf->audioSourceC = c;
    // Two rows share the id 4, and a row command plays every match. The third source takes the
    // second clip although the first has just started on it, since there is no further source to
    // fall back on.
    wolf->soundRows = {SoundTriggerRow{4, Clip("Growl")}, SoundTriggerRow{4, Clip("Snarl")}};
    events->PlayRowSounds(4);
    EXPECT_EQ(c->playCount(), 2) << "the first two are busy: the third takes both rows";
    events->PlayEventSoundB();
    EXPECT_EQ(a->playCount() + b->playCount(), 2) << "an empty list plays nothing";

    // Two seconds let the clips end, so footsteps find a free source among the first two, the ones
    // counted below.
    Step(120);
    wolf->footstepSounds = {Clip("Step")};
    struct Case {
        int mode;
        float speed;
        bool walk, run;
    };
    // In mode 0 the animator's speed decides: above 0.05 and up to 0.1 is a walk step, above 0.1 a
    // run step. So 0.05 is silent, 0.1 still walks and 0.11 only runs. Mode 2 plays neither, even
    // at speed 1.
    const std::vector<Case> cases{
        {0, 0.05f, false, false}, {0, 0.06f, true, false}, {0, 0.1f, true, false},
        {0, 0.11f, false, true},  {2, 1.f, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.mode << " at " << k.speed);
        wolf->movementMode = k.mode;
        wolf->animator->SetFloat(T::SpeedParam, k.speed);
        // Either source may be the free one, so the sum is compared. Both footstep commands are
        // measured from this same count, which shows that one speed never gives two steps.
        const int before = a->playCount() + b->playCount();
        events->PlayWalkFootstep();
        EXPECT_EQ(a->playCount() + b->playCount() - before, k.walk ? 1 : 0);
        events->PlayRunFootstep();
        EXPECT_EQ(a->playCount() + b->playCount() - before, (k.walk ? 1 : 0) + (k.run ? 1 : 0));
        Step(120);
    }
    wolf->movementMode = 1;
    const int before = a->playCount() + b->playCount();
    events->PlayWalkFootstep(); // the agent stands: no step in mode 1
    EXPECT_EQ(a->playCount() + b->playCount(), before);
}

TEST_F(CreatureCommandsTest, WeaponsEmotesPropsAndEffects) {
    auto* sword = engine::GameObject::Create("Sword", wolf->transform());
    sword->SetActive(false);
    wolf->meleeWeaponObject = sword;
    wolf->meleeDrawSound = Clip("Draw");
    wolf->meleeDrawVolume = 0.4f;
    events->DrawWeapon(CreatureAiEvents::MeleeWeaponSlotName);
    EXPECT_TRUE(sword->activeSelf());
    // The draw volume reaches the second source although the first, being free, plays the clip.
    EXPECT_FLOAT_EQ(wolf->audioSourceB->volume(), 0.4f);
    EXPECT_EQ(wolf->audioSourceA->playCount(), 1);
    events->HolsterWeapon("Bow");
    EXPECT_TRUE(sword->activeSelf()) << "an unknown slot does nothing";
    events->HolsterWeapon(CreatureAiEvents::MeleeWeaponSlotName);
    EXPECT_FALSE(sword->activeSelf());
    // With the value 2 the draw command leaves the weapon object hidden.
    wolf->switchAttackTypeByDistance = 2;
    events->DrawWeapon(CreatureAiEvents::MeleeWeaponSlotName);
    EXPECT_FALSE(sword->activeSelf());

    // 3 is the row's id, not its index: the only row is at index 0, and the id is what reaches the
    // animator. The row's null second field does not stop the emote.
    wolf->emoteRows = {EmoteRow{3, nullptr}};
    wolf->combatState = 1;
    events->PlayEmote(3);
    EXPECT_FALSE(wolf->animator->GetBool(T::EmoteParam)) << "no emotes in combat";
    wolf->combatState = 0;
    events->PlayEmote(3);
    EXPECT_TRUE(wolf->animator->GetBool(T::EmoteParam));
    EXPECT_EQ(wolf->animator->GetInteger(T::EmoteIndexParam), 3);
    events->StartEmoteLoop(3);
    EXPECT_TRUE(wolf->animator->GetBool(T::EmoteLoopParam));
    events->StopEmoteLoop(3);
    EXPECT_FALSE(wolf->animator->GetBool(T::EmoteLoopParam));

    auto* hat = engine::GameObject::Create("Hat", wolf->transform());
    hat->SetActive(false);
    wolf->propObjects = {PropObjectRow{2, hat}};
    events->ShowPropObjects(2);
    EXPECT_TRUE(hat->activeSelf());
    events->HideAllPropObjects();
    EXPECT_FALSE(hat->activeSelf());

    auto spark = std::make_shared<engine::Prefab>("Spark", [](engine::GameObject&) {});
    events->SpawnEffectAtTarget(spark);
    events->SpawnDirectedEffect(spark);
    EXPECT_EQ(wolf->transform()->childCount() > 0, true);
    events->SpawnEffect(spark);
    // The loop has no break, so this ends as the last matching object in hierarchy order. Matching
    // by prefix allows for anything added after the prefab's name.
    engine::Ref<engine::GameObject> first;
    for (engine::GameObject* go : engine::GameObject::AllInHierarchyOrder(false))
        if (go->name().rfind("Spark", 0) == 0) first = go;
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->GetComponent<TimedDespawn>()->lifetime, 3.f);
    // 200 frames are 3.3 s, past the lifetime of 3 s. The effect is switched off and not
    // destroyed, which lets the pool hand it out again.
    Step(200);
    EXPECT_FALSE(first->activeSelf());
    auto* foe = engine::GameObject::Create("Foe")->transform();
    wolf->currentTarget = foe;
    events->SpawnEffectAtTarget(spark);
    EXPECT_TRUE(first->activeSelf()) << "the pooled instance again";
    EXPECT_FLOAT_EQ(first->GetComponent<TimedDespawn>()->lifetime, 3.f) << "it keeps its first lifetime";
    // Reuse must not add a second timer to an object that still carries its first.
    EXPECT_EQ(first->GetComponents<TimedDespawn>().size(), 1u);
}

TEST_F(CreatureCommandsTest, HealthBarColoursAndTheNameTextNeedTheBarShown) {
    // Both flags are set before the creature starts, since the bar object is looked up right after
    // the spawn.
    CreatureAiSystem* deer = Spawn([](CreatureAiSystem& c) {
        c.showHealthBar = 1;
        c.showNameText = 1;
    });
    engine::Transform* frame = deer->healthBarObject->transform()->Find(T::HealthBarFrameChild);
    ASSERT_NE(frame, nullptr);
    auto* frameImage = frame->gameObject()->GetComponent<engine::Image>();
    auto* fillImage = frame->Find(T::HealthBarFillChild)->gameObject()->GetComponent<engine::Image>();
    const engine::Color green{0.f, 1.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};
    deer->events->SetHealthBarColor(green);
    EXPECT_EQ(frameImage->color, green);
    // This call colours the fill and puts the frame back to healthBarColor2, replacing the green
    // set before.
    deer->events->SetHealthBarColors(blue);
    EXPECT_EQ(fillImage->color, blue);
    EXPECT_EQ(frameImage->color, deer->healthBarColor2);
    deer->events->SetNameText("Old Stag");
    deer->events->SetNameTextColor(green);
    EXPECT_EQ(deer->healthBarNameText->text(), "Old Stag");
    EXPECT_EQ(deer->healthBarNameText->color, green);

    // With the name hidden the text command is dropped, not stored for later: the old text stays.
    deer->showNameText = 0;
    deer->events->SetNameText("Nobody");
    EXPECT_EQ(deer->healthBarNameText->text(), "Old Stag");
    deer->showHealthBar = 0;
    deer->events->SetHealthBarColor(blue);
    EXPECT_EQ(frameImage->color, deer->healthBarColor2) << "no bar shown: no change";

    // The maximum comes first, then the current health. Both this and the refill to 40 work while
    // the bar is hidden.
    deer->events->SetHealth(40, 12);
    EXPECT_EQ(deer->maxHealth, 40);
    EXPECT_EQ(deer->health, 12);
    deer->events->RestoreHealth();
    EXPECT_EQ(deer->health, 40);
}

} // namespace
