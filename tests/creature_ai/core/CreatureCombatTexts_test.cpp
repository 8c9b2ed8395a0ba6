// The numbers a creature shows when it is hurt or heals: the damage taken at its aim point, the
// share a block lets through, none for the player's own hits, for the dead or with creature texts
// switched off, and the heal in green.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "tests/creature_ai/CombatTextStage.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CombatTextStage;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Hurts or heals one deer and reads the floating texts on the stage, comparing their wording,
// colour and number with the health really lost. SetUp builds the stage, then puts the deer into
// combat with a foe three units in front of it, so a block faces the attacker. The tests never
// step a frame, so texts pile up in the order they were shown and each check lists all of them so
// far.
class CreatureCombatTextsTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        texts.Build();
        deer = Spawn([](CreatureAiSystem& c) { c.behaviourKind = BehaviourKind::Aggressive; });
        deer->maxHealth = deer->health = 100;
        // The foe is a bare transform without a creature record, which is enough to be a target
        // and to give the block a direction.
        foe = engine::GameObject::Create("Foe")->transform();
        foe->setPosition({30.f, 0.f, 33.f});
        deer->currentTarget = foe;
        deer->combatState = 1;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (engine::Text* t : CombatTextStage::Live()) out.push_back(t->text());
        return out;
    }

    CombatTextStage texts;
    CreatureAiSystem* deer = nullptr;
    engine::Transform* foe = nullptr;
};

TEST_F(CreatureCombatTextsTest, AHitShowsWhatWasTakenUnlessThePlayerDealtIt) {
    // The last argument marks the hit as critical, which picks the text's colour.
    deer->Damage(7, TargetType::Creature, foe, 200, true);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"7"}));
    engine::Text* text = CombatTextStage::Live()[0];
    EXPECT_EQ(text->color, texts.settings->creatureCritColor);

    // Both hits take 4 health, but only the second, with neither type nor attacker, adds a text. A
    // single new "4" therefore proves that the player's hit stayed silent.
    deer->Damage(4, TargetType::Player, foe, 200, false);
    deer->Damage(4, std::nullopt, nullptr, 200, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"7", "4"})) << "the player's own hit shows no text here";

    // A block needs both the animator flag and notBlocking at 0; with the foe in front, 5 of the
    // 10 get through.
    deer->animator->SetBool(T::BlockParam, true);
    deer->notBlocking = 0;
    deer->Damage(10, TargetType::Creature, foe, 200, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"7", "4", "5"})) << "a half block shows the half taken";
    EXPECT_EQ(deer->health, 100 - 7 - 4 - 4 - 5);
}

TEST_F(CreatureCombatTextsTest, NoTextForTheDeadOrWithCreatureTextsSwitchedOff) {
    texts.settings->combatTextTargets = 1;
    deer->Damage(3, TargetType::Creature, foe, 200, false);
    deer->animator->SetBool(T::BlockParam, true);
    deer->notBlocking = 0;
    deer->Damage(10, TargetType::Creature, foe, 200, false);
    EXPECT_TRUE(Shown().empty());
    // Only the texts are switched off, not the damage: 100 less 3, less the 5 that pass the block.
    EXPECT_EQ(deer->health, 92);

    // Texts are switched on again and the block is lifted, so the dead flag is the only thing left
    // that can keep the number away.
    texts.settings->combatTextTargets = 0;
    deer->animator->SetBool(T::BlockParam, false);
    deer->dead = true;
    deer->Damage(3, TargetType::Creature, foe, 200, false);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CreatureCombatTextsTest, AnInstantHealShowsItsAmountInGreen) {
    auto heal = std::make_shared<CreatureAiPreset>();
    heal->abilityKind = static_cast<int32_t>(AbilityKind::Heal);
    heal->healAmount = 5;
    deer->attackType = AttackType::Ranged;
    deer->lowHealthAbilities = {AbilityVariant{heal}};
    deer->currentAbility = heal;
    // Only 2 points fit below the maximum of 15, yet the text shows the ability's full 5.
    deer->health = 13;
    deer->maxHealth = 15;
    deer->CreateProjectileAttack();
    ASSERT_EQ(Shown(), (std::vector<std::string>{std::string(CombatTextManager::HealPrefix) + "5"}));
    EXPECT_EQ(CombatTextStage::Live()[0]->color, texts.settings->healColor);
}

} // namespace
