// The demonstration's small utilities: the key spawner's alive count with a pooled creature, the
// label that shows it, the spawn and log operations and the 2D helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_ai/demo/DebugLogOnCall.h"
#include "creature_ai/demo/DemoMath.h"
#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/demo/KeySpawnCreature.h"
#include "creature_ai/demo/SpawnPrefabHere.h"
#include "creature_ai/demo/ValueLabel.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "platform/input/InputDevice.h"
#include "platform/ui/Text.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using engine::Vector2;
using engine::Vector3;
using lh::test::CreatureWorld;

// Taps the spawn key on a player and compares two independent counts: the living creatures found
// in the scene and the number the spawner keeps itself. SetUp puts the spawner at z 20 facing +z,
// so creatures are expected around z 25, and Press then moves the scene on by whole frames. The
// label test reads the same spawner, while the vector helpers are checked without any scene.
class KeySpawnTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        auto* player = engine::GameObject::Create("Player");
        player->transform()->setPosition({30.f, 1.f, 20.f});
        spawner = player->AddComponent<KeySpawnCreature>();
        spawner->creaturePrefab = CreaturePrefab();
        Step();
    }
    void Press(engine::KeyCode key = engine::KeyCode::Alpha1) {
        engine::InputDevice::TapKey(key);
        // The second frame releases the key, so that the next Press is a new key-down and not the
        // same one still held.
        Step(2); // down, then up
    }
    std::vector<CreatureAiSystem*> Alive() const {
        std::vector<CreatureAiSystem*> out;
        for (auto* s : engine::GameObject::FindObjectsOfType<CreatureAiSystem>())
            if (!s->dead) out.push_back(s);
        return out;
    }
    KeySpawnCreature* spawner = nullptr;
};

TEST_F(KeySpawnTest, SpawnsFiveAheadAtItsOwnHeightUpToTheLimit) {
    Press();
    ASSERT_EQ(Alive().size(), 1u);
    const Vector3 at = Alive()[0]->transform()->position();
    // The expected y is the creature's own, so this measures horizontal distance from (30, 25)
    // only: at x 31, z 26 it would be about 1.41 and pass. The small addend absorbs float
    // rounding.
    EXPECT_LE(Vector3::Distance(at, {30.f, at.y, 25.f}), 2.f + 1e-4f);
    EXPECT_EQ(spawner->aliveCount, 1);
    Press(engine::KeyCode::Keypad1);
    EXPECT_EQ(Alive().size(), 1u);
    EXPECT_EQ(spawner->aliveCount, 1);
}

TEST_F(KeySpawnTest, APooledCreatureSpawnedAgainCountsItsDeathOnce) {
    Press();
    CreatureAiSystem* first = Alive().at(0);
    // No frame is stepped before the count is read, so the death must reach the spawner inside
    // this call.
    first->Damage(1000, std::nullopt, nullptr, 100, false);
    EXPECT_EQ(spawner->aliveCount, 0);
    PrefabPool::Despawn(first->gameObject());
    Press();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(engine::GameObject::Find("Wolf (2)"), nullptr); // the same instance came back
    EXPECT_EQ(spawner->aliveCount, 1);
    // A second listener from the second spawn would make one death subtract twice and leave the
    // count at -1 instead of 0.
    EXPECT_EQ(first->onDeathEvent.RuntimeListenerCount(), 1u);
    first->onDeathEvent.Invoke(); // its second death
    EXPECT_EQ(spawner->aliveCount, 0);
    Press();
    EXPECT_EQ(spawner->aliveCount, 1);
}

TEST_F(KeySpawnTest, TheLabelShowsTheAliveCountFromATenthOfASecondOnTwiceASecond) {
    auto* labelObject = engine::GameObject::Create("Label");
    auto* text = labelObject->AddComponent<engine::Text>();
    auto* label = labelObject->AddComponent<ValueLabel>();
    label->valueText = text;
    label->valueSource = spawner;
    Step(5); // 0.083 s
    EXPECT_EQ(text->text(), "");
    Step(2);
    EXPECT_EQ(text->text(), std::string(DemoTexts::ValueLabelText) + "0");
    Press();
    // That makes 29 frames, or 0.48 s, since the label was created. The spawner already counts 1,
    // but the next refresh falls at about 0.6 s, inside the ten frames that follow.
    Step(20); // 0.45 s after the first refresh
    EXPECT_EQ(text->text(), std::string(DemoTexts::ValueLabelText) + "0");
    Step(10);
    EXPECT_EQ(text->text(), std::string(DemoTexts::ValueLabelText) + "1");
}

TEST_F(KeySpawnTest, SceneOperationsSpawnHereAndLog) {
    auto* here = engine::GameObject::Create("Spawner");
    here->transform()->setPosition({5.f, 2.f, 7.f});
    // The quarter turn is there to show that the spawned object takes the position but not the
    // rotation.
    here->transform()->setRotation(engine::Quaternion::Euler(0.f, 90.f, 0.f));
    auto* spawn = here->AddComponent<SpawnPrefabHere>();
    spawn->prefab = std::make_shared<engine::Prefab>("Rock", [](engine::GameObject&) {});
    spawn->Spawn();
    engine::GameObject* rock = engine::GameObject::Find("Rock(Clone)");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->transform()->position(), Vector3(5.f, 2.f, 7.f));
    EXPECT_EQ(rock->transform()->rotation(), engine::Quaternion::identity());

    here->AddComponent<DebugLogOnCall>()->LogMessage();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, DemoTexts::DebugLogMessage));
}

TEST(DemoMathTest, ProjectsCrossesAndMeasures) {
    struct Case {
        Vector2 a, b, projected;
    };
    // The second vector is projected onto the first: (3,4) on (2,0) gives 6 / 4 * (2,0) = (3,0).
    // An axis of length 1e-5 or less counts as zero and yields zero, while one of 2e-5 still
    // projects, even when it points the other way.
    for (const Case& c : {Case{{2.f, 0.f}, {3.f, 4.f}, {3.f, 0.f}}, Case{{0.f, 0.f}, {3.f, 4.f}, {0.f, 0.f}},
                          Case{{0.f, 1e-5f}, {3.f, 4.f}, {0.f, 0.f}}, Case{{0.f, -2e-5f}, {3.f, 4.f}, {0.f, 4.f}}}) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y);
        const Vector2 p = DemoMath::Project2D(c.a, c.b);
        EXPECT_FLOAT_EQ(p.x, c.projected.x);
        EXPECT_FLOAT_EQ(p.y, c.projected.y);
    }
    EXPECT_FLOAT_EQ(DemoMath::Cross2D({1.f, 0.f}, {0.f, 1.f}), 1.f);
    EXPECT_FLOAT_EQ(DemoMath::Cross2D({0.f, 1.f}, {1.f, 0.f}), -1.f);
    EXPECT_FLOAT_EQ(DemoMath::Distance2D({1.f, 1.f}, {4.f, 5.f}), 5.f);
}

} // namespace
