// The puck's trail threshold and its hit effect: strictly above the speeds, made as the puck's child
// and turned from the contact.
#include "tests/minigames/table_game/TableGameTest.h"

#include <cmath>

namespace lh::table_game::test {
namespace {

class PuckTest : public TableGameTest {};

TEST_F(PuckTest, TheTrailShowsOnlyAboveItsSpeed) {
    GameObject* go = Instantiate(PuckPrefab(), Vector3(0, 0, 0), Quaternion::identity());
    auto* puck = go->GetComponent<Puck>();
    auto* trail = GameObject::Create("trail")->AddComponent<ParticleSystem>();
    puck->trail = Ref<ParticleSystem>(trail);
    for (auto [speed, on] : {std::pair{4.0f, false}, std::pair{4.01f, true}, std::pair{0.f, false}}) {
        SCOPED_TRACE(speed);
        puck->rigidbody()->setVelocity({speed, 0});
        puck->Update();
        EXPECT_EQ(trail->emission.enabled, on);
    }
}

TEST_F(PuckTest, AHardHitSpawnsTheEffectUnderThePuckTurnedFromTheContact) {
    Wall({2, 0, 0}, {1, 4}, bouncy);
    for (auto [speed, effect] : {std::pair{5.0f, false}, std::pair{8.f, true}}) {
        SCOPED_TRACE(speed);
        GameObject* go = Instantiate(PuckPrefab(), Vector3(0, 0, 0), Quaternion::identity());
        auto* puck = go->GetComponent<Puck>();
        int made = 0;
        puck->hitEffectPrefab = std::make_shared<Prefab>("Effect", [&](GameObject&) { ++made; });
        puck->rigidbody()->setVelocity({speed, 0});
        StepUntil([&] { return puck->rigidbody()->velocity().x < 0.f; }, 60);
        EXPECT_EQ(made, effect ? 1 : 0);
        if (effect) {
            ASSERT_EQ(go->transform()->childCount(), 1);
            const Vector3 up = go->transform()->GetChild(0)->up();
            // Away from the wall is -x; turned by 1.5734266 rad it points almost straight down.
            EXPECT_NEAR(up.x, -std::cos(HitEffectTurn), 1e-4f);
            EXPECT_NEAR(up.y, -std::sin(HitEffectTurn), 1e-4f);
        }
        Object::DestroyImmediate(go);
    }
}

} // namespace
} // namespace lh::table_game::test
