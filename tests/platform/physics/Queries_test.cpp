/*
 * Checks the static queries of Physics, namely rays, lines, overlaps, checks and sphere casts,
 * against small scenes whose answers can be worked out by hand. Each test places colliders with
 * the fixture's helpers and queries them directly, with no frame stepped in between, so changes to
 * a transform, layer or enabled state must show at once. Results are compared by object name, and
 * list results also by order: overlaps by creation, multi-hit casts by distance first. Tests that
 * flip a global query switch leave it so, since the fixture resets the settings before the next
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace lh::test {
namespace {

class Queries : public PhysicsTest {};

// Keeps the order of the list, so comparing names also checks the order in which the colliders
// were returned.
std::vector<std::string> Names(const std::vector<Collider*>& list) {
    std::vector<std::string> out;
    for (Collider* c : list) out.push_back(c->gameObject()->name());
    return out;
}

TEST_F(Queries, RayAgainstEachShape) {
    // The four shapes stand 10 apart along x, so a ray along z at one of these positions can meet
    // only that shape.
    Box("box", {0, 0, 5}, {2, 2, 2});
    Sphere("sphere", {10, 0, 5}, 1.f);
    auto* cap = GameObject::Create("capsule")->AddComponent<CapsuleCollider>();
    cap->transform()->setPosition({20, 0, 5});
    cap->direction = 0; // lying along x: the ray meets its round side
    auto* mesh = GameObject::Create("wall")->AddComponent<MeshCollider>();
    mesh->transform()->setPosition({30, 0, 5});
    // Faces -z, towards the rays (clockwise seen from -z).
    mesh->SetTriangles({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2, 3});

    // Distances are the depth of 5 less the shape's half thickness: 5 - 1 = 4 for the box and
    // sphere, 5 - 0.5 = 4.5 for the capsule, and 5 for the flat wall.
    struct Case {
        float x;
        const char* name;
        float distance;
    };
    for (const Case& c :
         {Case{0, "box", 4.f}, Case{10, "sphere", 4.f}, Case{20, "capsule", 4.5f}, Case{30, "wall", 5.f}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.x, 0, 0}, {0, 0, 1}, hit)) << c.name;
        EXPECT_EQ(hit.collider()->gameObject()->name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(hit.normal == Vector3(0, 0, -1)) << c.name;
        EXPECT_TRUE(hit.point == Vector3(c.x, 0, c.distance)) << c.name;
        EXPECT_EQ(hit.transform(), hit.collider()->transform());
        // A reach one hundredth short of the surface must miss, which pins the limit to the hit
        // distance and not to the collider's centre.
        EXPECT_FALSE(Physics::Raycast({c.x, 0, 0}, {0, 0, 1}, c.distance - 0.01f)) << c.name << " beyond reach";
        EXPECT_FALSE(Physics::Raycast({c.x, 3, 0}, {0, 0, 1})) << c.name << " passes above";
    }
    // The wall's back face is not hit unless asked for.
    EXPECT_FALSE(Physics::Raycast({30, 0, 10}, {0, 0, -1}));
    // The same ray from behind now hits; the switch is global and stays on for the rest of this
    // test.
    Physics::queriesHitBackfaces = true;
    RaycastHit back;
    ASSERT_TRUE(Physics::Raycast({30, 0, 10}, {0, 0, -1}, back));
    // The wall's own normal, pointing along the ray: the caller can tell it left through a back face.
    EXPECT_TRUE(back.normal == Vector3(0, 0, -1));
}

TEST_F(Queries, RayStartingInsideDoesNotSeeThatCollider) {
    Box("outer", {0, 0, 0}, {4, 4, 4});
    Box("beyond", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // The ray starts in the middle of the outer box and leaves through its face at z = 2, which is
    // not reported; the first hit is the box further on.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "beyond");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
    Sphere("ball", {0, 0, -10}, 1.f);
    // The ray starts at the ball's centre and heads away from both boxes, so the ball is the only
    // thing it could have met.
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, -1}));
}

TEST_F(Queries, LayerMasksAndTriggerInteraction) {
    // The boxes stand in one line with front faces at z = 4.5, 2.5, 1.5 and 0.5. The nearest one
    // the filter lets through wins, so each case below peels off one more box from the front.
    Box("solid", {0, 0, 5}, {1, 1, 1}, 0);
    Box("zone", {0, 0, 3}, {1, 1, 1}, 0, /*trigger*/ true);
    Box("ignored", {0, 0, 2}, {1, 1, 1}, 2);
    Box("player", {0, 0, 1}, {1, 1, 1}, 30);

    // Names the first box hit from z = -5, or gives "-" when the filter leaves nothing.
    auto first = [](int32_t mask, QueryTriggerInteraction q) {
        RaycastHit hit;
        return Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100.f, mask, q) ? hit.collider()->gameObject()->name()
                                                                            : std::string("-");
    };
    int32_t notCharacters = ~(LayerMask::Bit(30) | LayerMask::Bit(31));
    struct Case {
        bool global;
        int32_t mask;
        QueryTriggerInteraction q;
        const char* expected;
    };
    // Removing layers 30 and 31 exposes the box on layer 2, and removing that exposes the trigger.
    // Ignore passes through the trigger to the solid box whatever the global switch says, Collide
    // stops at it even with the switch off, and UseGlobal follows the switch. The last mask
    // matches no box at all.
    const Case cases[] = {
        {true, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "player"},
        {true, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "player"},
        {true, notCharacters, QueryTriggerInteraction::UseGlobal, "ignored"},
        {true, notCharacters & Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "zone"},
        {true, notCharacters & Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "solid"},
        {true, notCharacters, QueryTriggerInteraction::Ignore, "ignored"},
        {false, notCharacters & ~LayerMask::Bit(2), QueryTriggerInteraction::UseGlobal, "solid"},
        {false, notCharacters & ~LayerMask::Bit(2), QueryTriggerInteraction::Collide, "zone"},
        {true, LayerMask::Bit(7), QueryTriggerInteraction::Collide, "-"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so no case depends on the one before it.
        Physics::queriesHitTriggers = c.global;
        EXPECT_EQ(first(c.mask, c.q), c.expected) << "mask " << c.mask << " global " << c.global;
    }
}

TEST_F(Queries, DisabledAndInactiveCollidersAreNotHit) {
    auto* a = Box("a", {0, 0, 2}, {1, 1, 1});
    auto* b = Box("b", {0, 0, 4}, {1, 1, 1});
    Box("c", {0, 0, 6}, {1, 1, 1});
    // One collider is switched off by its own flag and the other through its object. Both stand
    // nearer than c, so hitting c shows that each was passed over.
    a->setEnabled(false);
    b->gameObject()->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "c");
    // The immediate form takes effect without a frame step, so the next ray already finds nothing.
    Object::DestroyImmediate(hit.collider()->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Box a would be nearer, but it is still disabled.
    EXPECT_EQ(hit.collider()->gameObject()->name(), "b");
}

TEST_F(Queries, RaycastAllSortedByDistanceThenById) {
    Box("far", {0, 0, 8}, {1, 1, 1});
    Box("twinA", {0, 0, 4}, {1, 1, 1});
    Box("twinB", {0, 0, 4}, {1, 1, 1});
    Sphere("near", {0, 0, 2}, 0.5f);
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20.f);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider()->gameObject()->name());
    // The twins share one place and so one distance; the tie falls back to instance id, which here
    // is the order of creation.
    EXPECT_EQ(names, (std::vector<std::string>{"near", "twinA", "twinB", "far"}));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    // The near sphere is met at 1.5 and the twins only at 3.5, so a reach of 3 leaves one hit.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 3.f).size(), 1u);
    // Linecast stops at its end point.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 1.4f}));
    RaycastHit hit;
    // The sphere's surface at z = 1.5 lies between the two end points tried, 1.4 and 1.6.
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 1.6f}, hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "near");
}

TEST_F(Queries, ScaledAndRotatedObjectsMoveTheirShapes) {
    auto* box = Box("box", {0, 0, 10}, {1, 1, 1});
    box->transform()->setLocalScale({4, 1, 1});
    box->transform()->setRotation(Quaternion::Euler(0, 90, 0)); // the long side now runs along z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The scaled box is 4 long and now points along z, so its near face is at 10 - 4 / 2 = 8.
    EXPECT_NEAR(hit.distance, 8.f, 1e-4f);
    auto* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    ball->transform()->setPosition({5, 0, 0});
    ball->transform()->setLocalScale({2, 3, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f); // radius 0.5 grown by the largest scale, 3
    Bounds b = ball->bounds();
    EXPECT_TRUE(b.center == Vector3(5, 0, 0));
    // Uneven scale does not turn the sphere into an ellipsoid: the radius of 0.5 * 3 = 1.5 applies
    // on each axis.
    EXPECT_TRUE(b.extents == Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_TRUE(box->ClosestPoint({0, 0, 0}) == Vector3(0, 0, 8));
    EXPECT_TRUE(box->ClosestPoint({0, 0, 9}) == Vector3(0, 0, 9)); // inside
    EXPECT_TRUE(ball->ClosestPoint({0, 0, 0}) == Vector3(3.5f, 0, 0));
}

TEST_F(Queries, OverlapBoxFollowsItsOrientation) {
    Sphere("ahead", {0, 0, 2.5f}, 0.2f);
    Sphere("aside", {2.5f, 0, 0}, 0.2f);
    Box("crate", {0, 0, -3}, {1, 1, 1});
    Box("zone", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
    // A long thin box along z, then turned a quarter to lie along x.
    Vector3 half(0.5f, 0.5f, 3.f);
    // The vector holds half extents, so the box reaches 3 units each way along z but only 0.5
    // along x. That takes in the sphere at z = 2.5 and leaves out the one at x = 2.5.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half)), (std::vector<std::string>{"ahead", "crate", "zone"}));
    // The quarter turn swaps the two reaches: the sphere at the side comes in, and the other
    // sphere and the crate drop out.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half, Quaternion::Euler(0, 90, 0))),
              (std::vector<std::string>{"aside", "zone"}));
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half, Quaternion::identity(), Physics::AllLayers,
                                        QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"ahead", "crate"}));
    // Turned 45 degrees it runs along the diagonal, clear of both spheres and the crate.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, half, Quaternion::Euler(0, 45, 0))),
              (std::vector<std::string>{"zone"}));
    // Box against a rotated box: edge-on overlap only when turned.
    auto* slab = Box("slab", {0, 5, 0}, {4, 0.2f, 0.2f});
    // The checked box covers z from 0.8 to 1.2, while the slab is only 0.1 deep on either side of
    // z = 0. Turned, the slab runs from -2 to 2 along z and passes through it.
    EXPECT_FALSE(Physics::CheckBox({0, 5, 1}, {0.2f, 0.2f, 0.2f}));
    slab->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Physics::CheckBox({0, 5, 1}, {0.2f, 0.2f, 0.2f}));
}

TEST_F(Queries, OverlapSphereAndChecks) {
    Sphere("touching", {2, 0, 0}, 1.f); // exactly touching a unit sphere at the origin
    Box("near", {0, 1.4f, 0}, {1, 1, 1});
    Box("far", {0, 3, 0}, {1, 1, 1});
    auto* floor = Floor("floor", -1.f, 5.f);
    // The sphere at the side and the floor at y = -1 both lie exactly 1 away, so bare contact
    // counts as overlap. The near box starts at y = 0.9.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.f)), (std::vector<std::string>{"touching", "near", "floor"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.5f)), (std::vector<std::string>{}));
    // The centre is below the floor, whose triangles face up: an overlap does not care which side
    // it comes from. The sphere spans -1.5 to -0.9 and so crosses y = -1.
    EXPECT_TRUE(Physics::CheckSphere({0, -1.2f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({0, -2, 0}, 0.3f));
    floor->gameObject()->setLayer(2); // Ignore Raycast is outside the default mask of checks
    EXPECT_FALSE(Physics::CheckSphere({0, -1.2f, 0}, 0.3f));
    EXPECT_TRUE(Physics::CheckSphere({0, -1.2f, 0}, 0.3f, Physics::AllLayers));
    std::vector<Collider*> buffer;
    // The return value is the number of colliders written to the buffer.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 3, 0}, 0.1f, buffer), 1);
    EXPECT_EQ(buffer[0]->gameObject()->name(), "far");
    // The capsule's axis runs from y = 0 to 3 and passes through both boxes, while its lower end
    // at -0.1 stays clear of the floor.
    EXPECT_EQ(Names(Physics::OverlapCapsule({0, 0, 0}, {0, 3, 0}, 0.1f)), (std::vector<std::string>{"near", "far"}));
}

TEST_F(Queries, SphereCasts) {
    auto* floor = Floor("floor", 0.f, 5.f);
    Box("step", {3, 0.25f, 0}, {1, 0.5f, 1});
    Box("zone", {0, 0.5f, 0}, {1, 1, 1}, 0, true);
    RaycastHit hit;
    // Straight down onto the floor from above.
    ASSERT_TRUE(Physics::SphereCast({-2, 2, 0}, 0.5f, Vector3::down(), hit, 5.f));
    EXPECT_EQ(hit.collider(), floor);
    // The distance is how far the centre travels, 2 - 0.5 = 1.5, while the hit point is where the
    // surfaces touch.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_TRUE(hit.normal == Vector3::up());
    EXPECT_TRUE(hit.point == Vector3(-2, 0, 0));
    // A sideways sweep is stopped by the step's face, its edge caught by the sphere's side.
    ASSERT_TRUE(Physics::SphereCast({0, 0.75f, 0}, 0.5f, Vector3::right(), hit, 5.f, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "step");
    // The step's top edge is at x = 2.5, y = 0.5, a quarter below the sphere's centre. Contact
    // comes when the centre is sqrt(0.25 - 0.0625) = 0.433 short of the edge, after about 2.067 of
    // travel.
    EXPECT_NEAR(hit.distance, 2.5f - std::sqrt(0.5f * 0.5f - 0.25f * 0.25f), 1e-3f);
    // The zone holds the start: SphereCast skips it, SphereCastAll lists it first at distance 0.
    ASSERT_TRUE(Physics::SphereCast({0, 0.75f, 0}, 0.2f, Vector3::down(), hit, 5.f));
    EXPECT_EQ(hit.collider(), floor);
    auto all = Physics::SphereCastAll({0, 0.75f, 0}, 0.2f, Vector3::down(), 5.f, Physics::AllLayers,
                                      QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider()->gameObject()->name(), "zone");
    EXPECT_EQ(all[0].distance, 0.f);
    // A collider that already overlaps the start has no surface hit to report, so its normal is
    // the reverse of the downward cast.
    EXPECT_TRUE(all[0].normal == Vector3::up());
    EXPECT_EQ(all[1].collider(), floor);
    // From 0.75 the centre sinks to 0.2 above the floor, which is 0.55 of travel.
    EXPECT_NEAR(all[1].distance, 0.55f, 1e-3f);
    EXPECT_EQ(Physics::SphereCastAll({0, 0.75f, 0}, 0.2f, Vector3::down(), 5.f, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore)
                  .size(),
              1u);
}

TEST_F(Queries, MeshColliderDropsBrokenTriangles) {
    auto* m = GameObject::Create("broken")->AddComponent<MeshCollider>();
    // Only the first three indices make a usable triangle: the second triple names vertex 7 of a
    // mesh with three vertices, and the last index stands alone.
    m->SetTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(m->triangleCount(), 1);
    EXPECT_TRUE(log.Contains("dropped"));
    // The point 0.2, 0.2 lies inside the remaining triangle, which faces up towards the ray.
    EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, Vector3::down()));
    // Editing the mesh shows only once it is set again.
    m->sharedMesh()->vertices[0] = {0, 5, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, Vector3::down(), hit));
    // The corner was raised to y = 5, but the hit is still at the old flat surface, 1 below the
    // start.
    EXPECT_NEAR(hit.distance, 1.f, 1e-4f);
    m->setSharedMesh(m->sharedMesh());
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, Vector3::down(), hit, 0.9f));
}

} // namespace
} // namespace lh::test
