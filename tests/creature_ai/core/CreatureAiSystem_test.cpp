// A new creature record: the defaults that differ from zero, the inverted switches, the player's
// tag row, empty lists, the shared tag texts, the enumerations' numbers and the row types.
#include "tests/support/EngineTest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/demo/ClickMovePlayer.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/TargetHealth.h"
#include "creature_ai/events_and_effects/ThrownProjectile.h"
#include "platform/object/Tags.h"

namespace {

using namespace lh::creatures;

// Compares a freshly added creature record, its row types, enumerations and shared tag texts with
// fixed expected values. The fixture puts one bare record on a new object for each test, and none
// of the tests steps a frame, so what they read is what construction and waking left behind. The
// later tests add the companion and linked components to that same object, or reset the runtime to
// see a shared handle drop its object. A changed default fails here first, before it shows up as
// odd behaviour in a test that relies on it.
class CreatureAiSystemTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so the object below is created in the world it has
        // prepared.
        EngineTest::SetUp();
        creature = engine::GameObject::Create("Wolf")->AddComponent<CreatureAiSystem>();
    }
    // A plain pointer that the fixture never frees: the game object made in SetUp carries the
    // component.
    CreatureAiSystem* creature = nullptr;
};

// One row of the defaults table: the text printed on failure and the predicate that must be true.
// The predicate takes the record as const, so no row can change what the rows after it read.
struct Expectation {
    const char* what;
    std::function<bool(const CreatureAiSystem&)> holds;
};

TEST_F(CreatureAiSystemTest, ANewRecordHoldsItsDefaults) {
    // Each lambda is generic and receives the record as a const reference through std::function. A
    // row that joins several fields with && reports only its own text, so a failure there still
    // leaves the single field to be found.
    const std::vector<Expectation> table{
        // Switches where 1 means off, and switches on by default.
        {"hitEffectsDisabled 1", [](auto& c) { return c.hitEffectsDisabled == 1; }},
        {"useSecondaryAttacks 1", [](auto& c) { return c.useSecondaryAttacks == 1; }},
        {"approachPreArm 1", [](auto& c) { return c.approachPreArm == 1; }},
        {"notBlocking 1", [](auto& c) { return c.notBlocking == 1; }},
        {"aiEnabledState 1", [](auto& c) { return c.aiEnabledState == 1; }},
        {"cullingAllowed 1", [](auto& c) { return c.cullingAllowed == 1; }},
        {"movementMode 1 (agent)", [](auto& c) { return c.movementMode == 1; }},
        {"healthRecovery 2", [](auto& c) { return c.healthRecovery == 2; }},
        {"combatEnded", [](auto& c) { return c.combatEnded; }},
        {"dropWeaponsOnDeath 1", [](auto& c) { return c.dropWeaponsOnDeath == 1; }},
        {"nameShadow 1", [](auto& c) { return c.nameShadow == 1; }},
        // Kinds and pick modes.
        {"Passive, Steady, Melee, Player",
         [](auto& c) {
             return c.behaviourKind == BehaviourKind::Passive && c.confidence == Confidence::Steady &&
                    c.attackType == AttackType::Melee && c.targetType == TargetType::Player;
         }},
        {"every list picks Sequential",
         [](auto& c) {
             // The braced list copies the five modes, and the first one that is not Sequential
             // ends the row with false.
             for (VariantPickMode m : {c.meleeAttackPickMode, c.secondaryAttackPickMode, c.rangedAbilityPickMode,
                                       c.lowHealthAbilityPickMode, c.summonAbilityPickMode})
                 if (m != VariantPickMode::Sequential) return false;
             return true;
         }},
        // Masks.
        {"masks 3, 4, 0, 1, 0",
         [](auto& c) {
             // Read as bit masks, 3 is bits 0 and 1 and 4 is bit 2, so detection and obstruction
             // share no layer, while the ground mask 1 overlaps detection in bit 0.
             return c.detectionLayers == 3 && c.obstructionLayers == 4 && c.scanLayers == 0 && c.groundLayers == 1 &&
                    c.obstacleLayers == 0;
         }},
        // Numbers worth a second look.
        {"health 0 of 15", [](auto& c) { return c.health == 0 && c.maxHealth == 15; }},
        {"distances", [](auto& c) { return c.attackDistance == 4.f && c.rangedAttackDistance == 25.f; }},
        {"return-to-default 1..3", [](auto& c) { return c.returnToDefaultMin == 1 && c.returnToDefaultMax == 3; }},
        {"idle sounds 5..10 s", [](auto& c) { return c.idleSoundMinSeconds == 5 && c.idleSoundMaxSeconds == 10; }},
        {"counts 1, death 6 s",
         [](auto& c) {
             return c.idleAnimationCount == 1 && c.hitAnimationCount == 1 && c.deathAnimationCount == 1 &&
                    c.deathAnimationSeconds == 6;
         }},
        {"bar colour (197, 41, 41)",
         [](auto& c) {
             // Exact float comparison works because both sides come from the same quotient, such
             // as 197 / 255; a default typed as a rounded decimal like 0.773 would fail.
             return c.healthBarColor1.r == 197.f / 255.f && c.healthBarColor1.g == 41.f / 255.f &&
                    c.healthBarColor1.b == 41.f / 255.f && c.healthBarColor1.a == 1.f;
         }},
        {"name shadow (0.35, -0.35), black",
         [](auto& c) {
             // The negative y is part of the default: the offset is 0.35 on both axes but with
             // opposite signs.
             return c.nameShadowDistance.x == 0.35f && c.nameShadowDistance.y == -0.35f && c.nameShadowColor.r == 0.f &&
                    c.nameShadowColor.a == 1.f;
         }},
        {"agent values", [](auto& c) { return c.agentAngularSpeed == 2000.f && c.agentAcceleration == 75.f; }},
        {"look-at weights",
         [](auto& c) { return c.combatHeadWeight == 0.5f && c.idleBodyWeight == 0.08f && c.lookAtSpeed == 1.25f; }},
        // The tag row and the shared tag text.
        {"one tag row: the player, Enemy",
         [](auto& c) {
             // The size is tested first because && stops there when the list is empty; indexing
             // row 0 of an empty vector would be undefined.
             return c.tagRelations.size() == 1 && c.tagRelations[0].tag == c.playerTag &&
                    c.tagRelations[0].relation == 0;
         }},
        {"player, health-bar and follow tags are one text",
         [](auto& c) { return c.playerTag == c.healthBarDisplayTag && c.playerTag == c.followTag; }},
        {"ragdoll tag is the neutral scenery tag", [](auto& c) { return c.ragdollTag == CreatureTexts::SurfaceTagA; }},
        // Lists start empty.
        {"lists empty",
         [](auto& c) {
             return c.meleeAttacks.empty() && c.secondaryAttacks.empty() && c.rangedAbilities.empty() &&
                    c.lowHealthAbilities.empty() && c.summonAbilities.empty() && c.hitEffects.empty() &&
                    c.waypoints.empty() && c.factionRelations.empty() && c.factionRelationIds.empty() &&
                    c.factionRelationValues.empty() && c.detectedObjects.empty() && c.activeEffects.empty() &&
                    c.emoteRows.empty() && c.soundRows.empty() && c.propObjects.empty() && c.idleSounds.empty() &&
                    c.attackClipRows01.empty() && c.attackClipRows10.empty();
         }},
        {"no links yet", [](auto& c) { return !c.detection && !c.setup && !c.events && !c.behaviour && !c.agent; }},
    };
    // EXPECT instead of ASSERT lets the loop go on after a failure, so one run names every default
    // that is wrong.
    for (const Expectation& e : table) EXPECT_TRUE(e.holds(*creature)) << e.what;
}

TEST_F(CreatureAiSystemTest, EnumerationsKeepTheirNumbersAndAFieldHoldsAnyValue) {
    // Some of these values travel as plain integers, for example the ability kind in a preset and
    // the relation in a tag row. Inserting or moving an enumerator would therefore give a stored
    // number another meaning without any compile error.
    EXPECT_EQ(static_cast<int32_t>(BehaviourKind::Follower), 4);
    EXPECT_EQ(static_cast<int32_t>(Confidence::Fearless), 2);
    EXPECT_EQ(static_cast<int32_t>(AttackType::Ranged), 1);
    EXPECT_EQ(static_cast<int32_t>(WanderType::Destination), 3);
    EXPECT_EQ(static_cast<int32_t>(WaypointMode::Random), 2);
    EXPECT_EQ(static_cast<int32_t>(TargetType::TargetObject), 2);
    EXPECT_EQ(static_cast<int32_t>(Relation::Friendly), 2);
    EXPECT_EQ(static_cast<int32_t>(VariantPickMode::Random), 2);
    EXPECT_EQ(static_cast<int32_t>(AbilityKind::Summon), 2);
    EXPECT_EQ(static_cast<int32_t>(CombatTextStyle::Static), 4);
    // The size pins a four-byte representation, matching the int32_t the values are cast to.
    EXPECT_EQ(sizeof(BehaviourKind), 4u);
    // Assignment neither clamps nor rejects: 9 goes in and 9 comes back. Code that branches on the
    // kind must therefore cope with a number that matches none of its cases.
    creature->behaviourKind = static_cast<BehaviourKind>(9);
    EXPECT_EQ(static_cast<int32_t>(creature->behaviourKind), 9);
}

TEST_F(CreatureAiSystemTest, RowsStartWithTheirDefaultsAndFourTakeTheirFields) {
    // Equal bounds make an untouched variant deal a fixed 5, which the melee tests rely on when
    // they expect health to drop from 100 to 95.
    const AttackVariant attack;
    EXPECT_EQ(attack.minDamage, 5);
    EXPECT_EQ(attack.maxDamage, 5);
    EXPECT_EQ(attack.weight, 25);
    EXPECT_EQ(AbilityVariant{}.weight, 25);
    EXPECT_EQ(SoundTriggerRow{}.id, 1);
    EXPECT_EQ(PropObjectRow{}.id, 1);
    EXPECT_EQ(EmoteRow{}.id, 1);
    EXPECT_EQ(ClipRow{}.speed, 1.f);
    // A default tag row already names the player, so a row meant for another tag has to set it.
    EXPECT_EQ(TagRelation{}.tag, CreatureTexts::PlayerTag);
    // The two arguments differ on purpose: with equal numbers, a constructor that stored them in
    // the wrong fields would still pass.
    const FactionRelation faction(3, 2);
    EXPECT_EQ(faction.faction, 3);
    EXPECT_EQ(faction.relation, 2);
    const TagRelation tag("Target", 1);
    EXPECT_EQ(tag.tag, "Target");
    EXPECT_EQ(tag.relation, 1);
    // The null stands for the clip; only the number beside it is checked, in this row and the
    // next.
    EXPECT_EQ(EmoteRow(4, nullptr).id, 4);
    EXPECT_EQ(ClipRow(0.5f, nullptr).speed, 0.5f);
}

TEST_F(CreatureAiSystemTest, TheTagsAreDefinedForTheScenes) {
    // The check before the call shows that the tag comes from DefineTags and not from the fixture,
    // so a scene has to make that call itself before it counts on the tags.
    EXPECT_FALSE(engine::Tags::IsDefined(CreatureTexts::CreatureTag));
    CreatureTexts::DefineTags();
    for (std::string_view tag : {CreatureTexts::CreatureTag, CreatureTexts::PlayerTag, CreatureTexts::OtherTargetTag,
                                 CreatureTexts::SurfaceTagA, CreatureTexts::SurfaceTagB})
        EXPECT_TRUE(engine::Tags::IsDefined(tag)) << tag;
    // The record's own creatureTag field is set on the object and then compared with the shared
    // text, so the two must stay the same string.
    creature->gameObject()->setTag(creature->creatureTag);
    EXPECT_TRUE(creature->gameObject()->CompareTag(CreatureTexts::CreatureTag));
}

TEST_F(CreatureAiSystemTest, TheSharedObjectsAreForgottenWithTheRuntime) {
    // The handle is a static member, shared by all records, so without the reset it would carry an
    // object from one test or scene into the next.
    CreatureAiSystem::sharedPoolParent = engine::GameObject::Create("Pool parent");
    // Without this assertion the final check would also pass for a handle that had never been set.
    ASSERT_TRUE(CreatureAiSystem::sharedPoolParent);
    // After the reset only the static handle is read; the fixture's creature pointer refers to the
    // discarded world and must not be used.
    engine::Runtime::Reset();
    EXPECT_FALSE(CreatureAiSystem::sharedPoolParent);
}

TEST_F(CreatureAiSystemTest, TheCompanionComponentsSitBesideTheRecordAndLinkToIt) {
    engine::GameObject* go = creature->gameObject();
    auto* events = go->AddComponent<CreatureAiEvents>(); // takes the record when it wakes
    // The events component finds the record by itself, so the record has to be on the object
    // before it is added. The record's own links to the other companions are filled by hand below.
    EXPECT_EQ(events->system, creature);
    creature->detection = go->AddComponent<CreatureDetection>();
    creature->setup = go->AddComponent<CreatureAiSetup>();
    creature->behaviour = go->AddComponent<CreatureBehaviour>();
    EXPECT_TRUE(creature->detection && creature->setup && creature->behaviour);
    EXPECT_EQ(creature->detection->avoidanceDuration, 1.25f);
    EXPECT_EQ(creature->detection->playerNoticeReady, 1);
}

TEST_F(CreatureAiSystemTest, TheLinkedTypesStartWithTheirDefaults) {
    engine::GameObject* go = creature->gameObject();
    // These components are all added to the record's object, which shows that they can sit side by
    // side and that each keeps its own default, such as health 50 on one and 100 on another.
    EXPECT_EQ(go->AddComponent<ThrownProjectile>()->velocityEstimate, engine::Vector3(4.f, 4.f, 4.f));
    EXPECT_EQ(go->AddComponent<TargetHealth>()->health, 50);
    EXPECT_EQ(go->AddComponent<CreatureHitRelay>()->health, 100);
    auto* player = go->AddComponent<ClickMovePlayer>();
    EXPECT_EQ(player->clickMask, 2);
    EXPECT_EQ(player->clickInterval, 0.09f);
    const CombatTextSettings settings;
    EXPECT_EQ(settings.showCombatText, 1); // 0 shows
    EXPECT_EQ(settings.fontPop, 1);        // 0 pops
    // Read through the class name because the tag is static, so no bar has to be created for it.
    EXPECT_EQ(WorldHealthBar::cameraTag, CreatureTexts::CameraTag);
    // Nothing in this test creates a manager, so the shared instance is still empty; code that
    // uses it has to expect that.
    EXPECT_FALSE(CombatTextManager::Instance);
}

} // namespace
