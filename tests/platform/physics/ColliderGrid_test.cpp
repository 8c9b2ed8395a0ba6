// The queries' broadphase against the plain answer: scattered colliders that move (themselves or by
// a parent), get disabled, destroyed and resized, queried by overlaps, rays and checks, give the
// colliders and the order that testing every collider gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/math/Random.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldShape.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using namespace engine;
using lh::test::PhysicsTest;

// Compares each query of Physics with a brute-force answer built from the same shape tests but
// without the grid, so a difference points at the colliders the grid offered or at their order.
class ColliderGridTest : public PhysicsTest {
protected:
    // Every participating collider the sphere touches, in instance-id order, by testing them all.
    static std::vector<Collider*> Plain(const Vector3& at, float radius) {
        std::vector<Collider*> all;
        physics::PhysicsWorld::Colliders(all);
        physics::WorldShape q;
        q.kind = physics::ShapeKind::Sphere;
        // A sphere has no segment, so both end points coincide with the centre.
        q.p0 = q.p1 = q.center = at;
        q.radius = radius;
        // The box is derived from the fields above and has to be computed after they are set.
        q.ComputeAabb();
        std::vector<Collider*> out;
        for (Collider* c : all)
            if (physics::ShapesOverlap(q, c->WorldShapeNow())) out.push_back(c);
        return out;
    }
    // The nearest hit by testing every collider; null for none.
    static Collider* PlainRay(const Vector3& origin, const Vector3& dir, float reach) {
        std::vector<Collider*> all;
        physics::PhysicsWorld::Colliders(all);
        Collider* best = nullptr;
        float bestDistance = 0.f;
        for (Collider* c : all) {
            physics::SweepHit h;
            if (!physics::RaycastShape(origin, dir.normalized(), reach, c->WorldShapeNow(), false, h)) continue;
            // The strict comparison keeps the earlier collider of the list when two hits are
            // equally far, which is the tie rule Raycast is held to.
            if (!best || h.distance < bestDistance) {
                best = c;
                bestDistance = h.distance;
            }
        }
        return best;
    }

    // Runs 40 random overlaps, checks and rays against the current scene. A failed ASSERT leaves
    // only this helper, so the calling test goes on with its next round.
    void Agree(int round) {
        for (int q = 0; q < 40; ++q) {
            // The range reaches 5 units past the area where colliders are scattered, so queries
            // also start outside it.
            const Vector3 at{Random::Range(-5.f, 105.f), Random::Range(-1.f, 3.f), Random::Range(-5.f, 105.f)};
            const float radius = Random::Range(0.f, 20.f);
            ASSERT_EQ(Physics::OverlapSphere(at, radius), Plain(at, radius)) << "round " << round << " query " << q;
            EXPECT_EQ(Physics::CheckSphere(at, radius, Physics::AllLayers), !Plain(at, radius).empty());
            const Vector3 dir{Random::Range(-1.f, 1.f), Random::Range(-0.2f, 0.2f), Random::Range(-1.f, 1.f)};
            // A direction this short is dropped rather than normalized, as it could be close to
            // zero.
            if (dir.magnitude() < 0.1f) continue;
            // Every fifth query has an unlimited reach, which a walk over grid cells must also
            // bring to an end.
            const float reach = q % 5 == 0 ? Mathf::Infinity : Random::Range(1.f, 60.f);
            RaycastHit hit;
            const bool any = Physics::Raycast(at, dir, hit, reach, Physics::AllLayers);
            Collider* plain = PlainRay(at, dir, reach);
            ASSERT_EQ(any ? hit.collider() : nullptr, plain) << "round " << round << " ray " << q;
        }
    }
};

TEST_F(ColliderGridTest, QueriesAgreeWithTestingEveryColliderWhileThingsMove) {
    // The fixed seed makes each run place and move the same things, so a failing round can be
    // repeated.
    Random::InitState(3);
    // Ref handles test false once their object is destroyed, which lets the loops below skip
    // colliders removed in earlier rounds.
    std::vector<Ref<Collider>> colliders;
    auto* parent = GameObject::Create("Herd");
    for (int i = 0; i < 150; ++i) {
        const Vector3 at{Random::Range(0.f, 100.f), 0.f, Random::Range(0.f, 100.f)};
        Collider* c = i % 2 == 0 ? static_cast<Collider*>(Sphere("S" + std::to_string(i), at, Random::Range(0.2f, 2.f)))
                                 : Box("B" + std::to_string(i), at, {Random::Range(0.5f, 4.f), 2.f, 1.f});
        // Fifteen of the 150 go under the parent and keep their world position; they later move
        // without their own transform being set.
        if (i % 10 == 0) c->transform()->SetParent(parent->transform(), true);
        colliders.emplace_back(c);
    }
    Box("Wide", {50.f, -0.5f, 50.f}, {400.f, 1.f, 400.f}); // wider than the grid bins
    Floor("Mesh", 0.f, 30.f);
    Agree(0);
    for (int round = 1; round <= 6; ++round) {
        for (const Ref<Collider>& c : colliders) {
            if (!c) continue;
            if (Random::Range(0, 3) == 0)
                c->transform()->setPosition(c->transform()->position() +
                                            Vector3(Random::Range(-6.f, 6.f), 0.f, Random::Range(-6.f, 6.f)));
        }
        // Moving and turning the parent shifts its children's world shapes, a change the grid has
        // to notice by itself.
        parent->transform()->setPosition({Random::Range(-10.f, 10.f), 0.f, Random::Range(-10.f, 10.f)});
        parent->transform()->setRotation(Quaternion::Euler(0.f, Random::Range(0.f, 360.f), 0.f));
        const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(colliders.size())));
        if (colliders[pick]) {
            // Rounds 3 and 6 destroy the pick, rounds 1 and 5 disable it, rounds 2 and 4 enable
            // it, which matters only if it had been disabled before.
            if (round % 3 == 0) Object::Destroy(colliders[pick]->gameObject());
            else colliders[pick]->setEnabled(round % 2 == 0);
        }
        // A size edit shows from the next frame's queries on.
        if (auto* s = dynamic_cast<SphereCollider*>(colliders[0].get()))
            s->radius = 1.f + static_cast<float>(round) * 3.f;
        Step();
        Agree(round);
    }
}

TEST_F(ColliderGridTest, ABinnedColliderMovesOnlyWhenItLeavesItsLooseBounds) {
    SphereCollider* s = Sphere("S", {10.f, 0.f, 10.f}, 0.5f);
    EXPECT_EQ(Physics::OverlapSphere({10.f, 0.f, 10.f}, 0.1f).size(), 1u);
    // Read after the first query, so that the initial binning is not counted as a move.
    const int rebins = physics::ColliderGrid::rebinCount();
    s->transform()->setPosition({10.4f, 0.f, 10.f}); // within the margin
    EXPECT_EQ(Physics::OverlapSphere({10.4f, 0.f, 10.f}, 0.1f).size(), 1u);
    // The collider is found at its new place without a rebin, because the exact test uses its
    // present shape and the bin only has to contain it.
    EXPECT_EQ(physics::ColliderGrid::rebinCount(), rebins);
    s->transform()->setPosition({40.f, 0.f, 40.f});
    EXPECT_TRUE(Physics::OverlapSphere({10.f, 0.f, 10.f}, 2.f).empty());
    EXPECT_EQ(Physics::OverlapSphere({40.f, 0.f, 40.f}, 0.1f).size(), 1u);
    // Two queries followed the long move, yet it costs a single rebin.
    EXPECT_EQ(physics::ColliderGrid::rebinCount(), rebins + 1);
}

} // namespace
