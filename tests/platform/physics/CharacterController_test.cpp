/*
 * Drives a CharacterController by hand, one Move per simulated frame, and checks where it ends up,
 * which CollisionFlags the last move gave and whether it counts as grounded. The fixture lays a
 * wide floor and starts the player half a unit above it, so most tests first press it down with
 * one Move before building on the landed state. Walls, steps and ramps are added per test, and
 * expected positions follow from their faces. Downward motion is part of each walking step, since
 * nothing here applies gravity for the caller.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CharacterController.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace lh::test {
namespace {

class Controller : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("floor", {0, -0.5f, 0}, {40, 1, 40}); // top at y = 0
        auto* go = GameObject::Create("player");
        go->transform()->setPosition({0, 0.5f, 0});
        cc = go->AddComponent<CharacterController>();
        cc->center = {0, 1, 0}; // feet at the transform position
    }
    Vector3 Pos() const { return cc->transform()->position(); }
    // `frames` moves of `step` each, with the flags of the last.
    CollisionFlags Walk(Vector3 step, int frames) {
        CollisionFlags f = CollisionFlags::None;
        for (int i = 0; i < frames; ++i) f = cc->Move(step);
        return f;
    }
    // A ramp rising along +x from x = 1 at `degrees`.
    void Ramp(float degrees) {
        // The ramp is 6 long measured along its surface, so at 20 degrees it ends near x = 6.64 at
        // height 2.05.
        float a = degrees * Mathf::Deg2Rad, len = 6.f;
        float x1 = 1.f + len * std::cos(a), h = len * std::sin(a);
        auto* m = GameObject::Create("ramp")->AddComponent<MeshCollider>();
        // The vertex order makes both triangles face up and back towards -x, the side the player
        // comes from.
        m->SetTriangles({{1, 0, -3}, {1, 0, 3}, {x1, h, 3}, {x1, h, -3}}, {0, 1, 2, 0, 2, 3});
    }

    CharacterController* cc = nullptr;
};

TEST_F(Controller, FallsOntoTheFloor) {
    EXPECT_FALSE(cc->isGrounded());
    CollisionFlags f = cc->Move({0, -2, 0});
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos().y, 0.f, 0.01f);
    EXPECT_GE(Pos().y, 0.f);
    // Pressed on every frame, it stays put and grounded; a step into the air is not grounded.
    EXPECT_EQ(Walk({0, -0.2f, 0}, 5), CollisionFlags::Below);
    EXPECT_NEAR(Pos().y, 0.f, 0.01f);
    EXPECT_EQ(cc->Move({0, 0.5f, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(Pos().y, 0.5f, 0.01f);
    // A mesh floor holds it the same way.
    cc->transform()->setPosition({0, 3, 0});
    Floor("mesh", 2.f, 3.f);
    // From y = 3 a fall of 2 would reach y = 1, but the mesh at y = 2 stops it; the sideways 0.3
    // is still carried out in full.
    EXPECT_EQ(cc->Move({0.3f, -2, 0}), CollisionFlags::Below);
    EXPECT_NEAR(Pos().y, 2.f, 0.01f);
    EXPECT_NEAR(Pos().x, 0.3f, 0.01f);
}

TEST_F(Controller, WalksIntoAWallAndSlidesAlongIt) {
    Box("wall", {3, 2, 0}, {1, 4, 40}); // face at x = 2.5
    cc->Move({0, -1, 0});
    // Eight steps ask for 4 units along x, yet the body stops at 2, half a unit short of the face.
    // The small downward part keeps Below in the flags next to Sides.
    CollisionFlags f = Walk({0.5f, -0.05f, 0}, 8);
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Below));
    EXPECT_NEAR(Pos().x, 2.f, 0.01f);
    EXPECT_LE(Pos().x, 2.f);
    // Pushing diagonally into it keeps x and slides along z.
    f = cc->Move({0.5f, -0.05f, 0.5f});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
    EXPECT_NEAR(Pos().x, 2.f, 0.01f);
    EXPECT_NEAR(Pos().z, 0.5f, 0.02f);
    EXPECT_NEAR(Pos().y, 0.f, 0.01f);
}

TEST_F(Controller, JumpsIntoACeiling) {
    Box("ceiling", {0, 3.5f, 0}, {40, 1, 40}); // underside at y = 3, the head 2 above the feet
    cc->Move({0, -1, 0});
    // With feet at 0 and head at 2 only 1 of the 2 units upwards fits under the ceiling, while the
    // sideways part survives the hit.
    CollisionFlags f = cc->Move({0.2f, 2.f, 0});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Above));
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(Pos().y, 1.f, 0.01f);
    EXPECT_NEAR(Pos().x, 0.2f, 0.01f);
}

TEST_F(Controller, StepsUpSmallStepsOnly) {
    Box("low", {3, 0.1f, 0}, {2, 0.2f, 6});   // 0.2 high, under the 0.3 step offset
    Box("high", {3, 0.25f, 8}, {2, 0.5f, 6}); // 0.5 high
    cc->Move({0, -1, 0});
    // The steps ask for 3.5 units and the box begins at x = 2, so ending past x = 3 means standing
    // on its top.
    Walk({0.1f, -0.05f, 0}, 35);
    EXPECT_GT(Pos().x, 3.f);
    EXPECT_NEAR(Pos().y, 0.2f, 0.02f);
    EXPECT_TRUE(cc->isGrounded());

    cc->setEnabled(false);
    // The lane at z = 8 meets only the high box, whose face at x = 2 holds the centre back at 1.5.
    cc->transform()->setPosition({0, 0, 8});
    cc->setEnabled(true);
    Walk({0.1f, -0.05f, 0}, 35);
    EXPECT_NEAR(Pos().x, 1.5f, 0.02f);
    EXPECT_NEAR(Pos().y, 0.f, 0.01f);
}

TEST_F(Controller, ClimbsGentleSlopesButNotSteepOnes) {
    Ramp(20.f);
    cc->Move({0, -1, 0});
    // Of the 4 units asked, about 3 lie on the ramp, worth up to 3 * tan(20) = 1.09 in height; the
    // bound of 0.8 leaves room for loss.
    Walk({0.1f, -0.1f, 0}, 40);
    EXPECT_GT(Pos().y, 0.8f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, RefusesASteepSlope) {
    Ramp(60.f);
    cc->Move({0, -1, 0});
    Walk({0.1f, -0.1f, 0}, 40);
    EXPECT_LT(Pos().y, 0.35f);
    EXPECT_LT(Pos().x, 1.3f);
}

TEST_F(Controller, DisabledOrTinyMovesDoNothing) {
    cc->Move({0, -1, 0});
    Vector3 before = Pos();
    // None comes back although the player stands on the floor, so a move this short reports no
    // contact either.
    EXPECT_EQ(cc->Move({0.0005f, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(Pos() == before);
    cc->setEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(Pos() == before);
    EXPECT_TRUE(log.Contains("inactive controller"));
}

TEST_F(Controller, VelocityIsTheLastMoveOverTheFrame) {
    Step(1);
    cc->Move({0, -1, 0});
    cc->Move({0.1f, -0.01f, 0});
    EXPECT_NEAR(cc->velocity().x, 0.1f / Time::deltaTime(), 0.05f);
    // Velocity comes from the distance really covered: the floor swallows the 0.01 downwards, and
    // the earlier landing no longer counts.
    EXPECT_NEAR(cc->velocity().y, 0.f, 0.05f);
}

TEST_F(Controller, StartsOverlappingAndIsPushedOut) {
    cc->transform()->setPosition({0, -0.3f, 0}); // a teleport into the floor
    cc->Move({0, -0.1f, 0});
    EXPECT_NEAR(Pos().y, 0.f, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
}

} // namespace
} // namespace lh::test
