// The 2D world: point queries that follow transforms and skip what is switched off, the order of
// overlapping colliders, layers, rays, and bodies stepped in the fixed step.
#include "platform/physics2d/Physics2D.h"

#include "platform/object/Clone.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;

// Shapes are built through the same component calls a scene would use, so no test touches the
// world's internals. HitName turns a query into a plain name, which lets one expectation check
// both that something was hit and which object it was.
class Physics2DTest : public lh::test::EngineTest {
protected:
    // The size is the full width and height, centred on the position: the default {1, 1} at x = 10
    // covers 9.5 to 10.5. The position keeps its z, because z decides which of several overlapping
    // shapes is reported.
    static BoxCollider2D* Box(const std::string& name, Vector3 position, Vector2 size = {1, 1}) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(position);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->setSize(size);
        return box;
    }
    static CircleCollider2D* Circle(const std::string& name, Vector3 position, float radius) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(position);
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->setRadius(radius);
        return circle;
    }
    // A ray with a zero direction has no length to travel and acts as a query at the point itself.
    // A miss gives "none", so no test object may carry that name.
    static std::string HitName(Vector2 point) {
        auto hit = Physics2D::Raycast(point, Vector2::zero());
        return hit ? hit.transform()->gameObject()->name() : "none";
    }
};

// The box spans x -1 to 1 and y -0.5 to 0.5, so y = 0.6 is just outside. For the circle of radius
// 0.5, the offset (0.3, 0.3) is about 0.42 from the centre and hits, while (0.4, 0.4) is about
// 0.57 away and misses, although a bounding square would contain it.
TEST_F(Physics2DTest, APointQueryFindsTheShapeUnderThePoint) {
    Box("box", {0, 0, 0}, {2, 1});
    Circle("circle", {5, 0, 0}, 0.5f);
    EXPECT_EQ(HitName({0.9f, 0.4f}), "box");
    EXPECT_EQ(HitName({0.9f, 0.6f}), "none");
    EXPECT_EQ(HitName({5.3f, 0.3f}), "circle");
    EXPECT_EQ(HitName({5.4f, 0.4f}), "none");
    auto hit = Physics2D::Raycast({0, 0}, Vector2::zero());
    EXPECT_TRUE(static_cast<bool>(hit));
    EXPECT_EQ(hit.point, Vector2(0, 0));
    EXPECT_FALSE(static_cast<bool>(Physics2D::Raycast({9, 9}, Vector2::zero())));
}

// No step runs between the changes and the queries, so each query has to see the transform as it
// stands at that moment.
TEST_F(Physics2DTest, CollidersFollowTheirTransformsAtOnce) {
    BoxCollider2D* box = Box("box", {0, 0, 0});
    box->transform()->setPosition({10, 0, 0});
    EXPECT_EQ(HitName({0, 0}), "none");
    EXPECT_EQ(HitName({10.4f, 0}), "box");
    // A width of 1 scaled by 4 covers x 8 to 12, which takes in 11.9.
    box->transform()->setLocalScale({4, 1, 1});
    EXPECT_EQ(HitName({11.9f, 0}), "box");
    // After a quarter turn the long side lies along y, from -2 to 2, and x covers only 9.5 to
    // 10.5.
    box->transform()->setEulerAngles({0, 0, 90});
    EXPECT_EQ(HitName({10, 1.9f}), "box");
    EXPECT_EQ(HitName({11.9f, 0}), "none");
    // The offset is in the object's own space: (0, 1) turned by 90 degrees becomes (-1, 0), so the
    // box is centred on (9, 0) and covers x 8.5 to 9.5. Without the turn, 9.1 would lie outside
    // it.
    box->setOffset({0, 1});
    EXPECT_EQ(HitName({9.1f, 0}), "box"); // the offset turns with the object
}

TEST_F(Physics2DTest, InactiveObjectsAndDisabledCollidersAreNeverHit) {
    BoxCollider2D* box = Box("box", {0, 0, 0});
    box->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "none");
    box->gameObject()->SetActive(true);
    EXPECT_EQ(HitName({0, 0}), "box");
    box->setEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "none");
    box->setEnabled(true);
    auto* parent = GameObject::Create("parent");
    // The box stays active itself from here on; only its parent is switched off, so the query has
    // to respect the state of the whole hierarchy.
    box->transform()->SetParent(parent->transform(), true);
    parent->SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "none");
    // Destroyed while its parent is inactive, the collider must not come back when the parent is
    // switched on again.
    engine::Object::DestroyImmediate(box->gameObject());
    parent->SetActive(true);
    EXPECT_EQ(HitName({0, 0}), "none");
}

// With equal z the collider created first wins, so "second" never shows. "nearer" at z -1 then
// wins although it was created last, and "farther" at z 1 changes nothing.
TEST_F(Physics2DTest, OverlappingCollidersComeLowestZFirstThenInCreationOrder) {
    Box("first", {0, 0, 0});
    Box("second", {0, 0, 0});
    EXPECT_EQ(HitName({0, 0}), "first");
    Box("nearer", {0, 0, -1});
    EXPECT_EQ(HitName({0, 0}), "nearer");
    Box("farther", {0, 0, 1});
    EXPECT_EQ(HitName({0, 0}), "nearer");
}

TEST_F(Physics2DTest, TheDefaultLayersLeaveOutIgnoreRaycast) {
    BoxCollider2D* box = Box("box", {0, 0, 0});
    // Layer 2 is left out of the default mask but is found when the caller passes its bit, 1 << 2,
    // explicitly.
    box->gameObject()->setLayer(2);
    EXPECT_EQ(HitName({0, 0}), "none");
    EXPECT_TRUE(static_cast<bool>(Physics2D::Raycast({0, 0}, Vector2::zero(), 1.f, 1 << 2)));
    // On layer 5 the same explicit mask no longer matches, which shows that the mask selects
    // layers and doesn't just lift the default exclusion.
    box->gameObject()->setLayer(5);
    EXPECT_FALSE(static_cast<bool>(Physics2D::Raycast({0, 0}, Vector2::zero(), 1.f, 1 << 2)));
    box->isTrigger = true;
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(HitName({0, 0}), "none");
}

TEST_F(Physics2DTest, ARayHitsTheNearestColliderAlongIt) {
    // The far box is created first, so creation order alone would give the wrong answer here.
    Box("far", {6, 0, 0});
    Box("near", {3, 0, 0});
    // The direction has length 2, but distances come back in world units: the near box begins at 3
    // - 0.5 = 2.5. Measured in multiples of the direction it would be 1.25. The normal points back
    // towards the origin of the ray.
    auto hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(static_cast<bool>(hit));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    // A limit of 2 ends the ray before the face at 2.5, and the ray towards negative x has nothing
    // in its way.
    EXPECT_FALSE(static_cast<bool>(Physics2D::Raycast({0, 0}, {1, 0}, 2.f)));
    EXPECT_FALSE(static_cast<bool>(Physics2D::Raycast({0, 0}, {-1, 0})));
    // A ray that begins inside a collider hits that collider at once, with fraction 0.
    auto inside = Physics2D::Raycast({3, 0}, {1, 0});
    EXPECT_EQ(inside.transform()->gameObject()->name(), "near");
    EXPECT_EQ(inside.fraction, 0.f);
}

TEST_F(Physics2DTest, ADynamicBodyFallsInTheFixedStepsAndTakesItsCollidersAlong) {
    // The z of 3 plays no part in the motion; it is there to check that writing the body's
    // position back leaves z alone.
    BoxCollider2D* box = Box("falling", {0, 0, 3});
    auto* body = box->gameObject()->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), body);
    auto* floating = GameObject::Create("floating")->AddComponent<Rigidbody2D>();
    floating->setGravityScale(0.f);
    auto* kinematic = GameObject::Create("kinematic")->AddComponent<Rigidbody2D>();
    kinematic->setBodyType(engine::RigidbodyType2D::Kinematic);
    // Fifty steps of 0.02 make one second. Free fall at about 9.8 gives 0.5 * 9.8 = 4.9, and the
    // tolerance of 0.2 leaves room for the error of stepwise integration.
    Step(50, 0.02f); // one second
    const Vector3 p = box->transform()->position();
    EXPECT_NEAR(p.y, -4.9f, 0.2f);
    EXPECT_EQ(p.z, 3.f);
    EXPECT_LT(body->velocity().y, -9.f);
    EXPECT_EQ(floating->transform()->position(), Vector3::zero());
    EXPECT_EQ(kinematic->transform()->position(), Vector3::zero());
    // The collider has moved with the body, so the new place is hit and the starting point is
    // empty. The other two bodies still sit at the origin but have no colliders to be found.
    EXPECT_EQ(HitName({p.x, p.y}), "falling");
    EXPECT_EQ(HitName({0, 0}), "none");
}

TEST_F(Physics2DTest, AForceActsOverOneStepAndATorqueTurnsTheBody) {
    auto* body = GameObject::Create("pushed")->AddComponent<Rigidbody2D>();
    body->setGravityScale(0.f);
    body->setMass(2.f);
    // Force over mass times the step gives the velocity: 150 / 2 * 0.02 = 1.5 for x and 60 / 2 *
    // 0.02 = 0.6 for y.
    body->AddForce({150, 60});
    body->AddTorque(360.f);
    Step(1, 0.02f);
    EXPECT_NEAR(body->velocity().x, 150.f / 2.f * 0.02f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 60.f / 2.f * 0.02f, 1e-3f);
    EXPECT_GT(body->angularVelocity(), 0.f);
    // The force was used up by the first step. If it stayed on, x would gain another 1.5 in each
    // of these ten steps.
    Step(10, 0.02f);
    EXPECT_NEAR(body->velocity().x, 1.5f, 1e-3f); // no further push
    EXPECT_GT(body->transform()->position().x, 0.f);
    EXPECT_GT(body->rotation(), 0.f);
    // The body still has its speed when it becomes static, so the steps below would move it if the
    // type were ignored.
    body->setBodyType(engine::RigidbodyType2D::Static);
    const Vector3 resting = body->transform()->position();
    Step(5, 0.02f);
    EXPECT_EQ(body->transform()->position(), resting);
}

TEST_F(Physics2DTest, TheWorldStartsOverAfterAReset) {
    Box("old", {0, 0, 0})->gameObject()->AddComponent<Rigidbody2D>();
    Step(2, 0.02f);
    // The old body has been stepped by now, so the reset has to clear a world already in use. The
    // query point lies within the box that had started to fall.
    engine::Runtime::Reset();
    EXPECT_EQ(HitName({0, -0.01f}), "none");
    BoxCollider2D* box = Box("new", {0, 0, 0});
    box->gameObject()->AddComponent<Rigidbody2D>();
    EXPECT_EQ(HitName({0, 0}), "new");
    // The new body falls, which shows that stepping works again after the reset and not only
    // queries.
    Step(10, 0.02f);
    EXPECT_LT(box->transform()->position().y, 0.f);
}

TEST_F(Physics2DTest, AClonedObjectKeepsItsBodyAndColliderSettings) {
    BoxCollider2D* box = Box("original", {0, 0, 0}, {2, 2});
    auto* body = box->gameObject()->AddComponent<Rigidbody2D>();
    body->setBodyType(engine::RigidbodyType2D::Kinematic);
    body->setGravityScale(0.5f);
    // The copy needs a body and collider of its own in the world, with the settings carried over.
    // The type, gravity scale and size all differ from what a plain new component here would have.
    GameObject* copy = engine::Instantiate(box->gameObject());
    ASSERT_NE(copy, nullptr);
    auto* copiedBody = copy->GetComponent<Rigidbody2D>();
    ASSERT_NE(copiedBody, nullptr);
    EXPECT_EQ(copiedBody->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(copiedBody->gravityScale(), 0.5f);
    EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size(), Vector2(2, 2));
    EXPECT_TRUE(copy->GetComponent<BoxCollider2D>()->OverlapPoint({0.9f, 0.9f}));
    EXPECT_EQ(copiedBody->position(), Vector2(0, 0));
    // Both boxes cover the same place at the same z, and the original would win by creation order.
    // With it gone, only the clone can answer. The point 0.9 lies inside a half size of 1 but
    // outside the default 0.5.
    engine::Object::DestroyImmediate(box->gameObject());
    EXPECT_EQ(HitName({0.9f, 0.9f}), "original(Clone)");
}

// After a step the world skips its next sync when only its own write-backs moved anything; a body
// whose transform carries children moves their colliders too, so those are read again.
TEST_F(Physics2DTest, WriteBacksKeepChildCollidersAndLaterScriptMovesInStep) {
    BoxCollider2D* lone = Box("lone", {-10, 0, 0});
    auto* loneBody = lone->gameObject()->AddComponent<Rigidbody2D>();
    BoxCollider2D* parentBox = Box("parent", {10, 0, 0});
    parentBox->gameObject()->AddComponent<Rigidbody2D>();
    // The child has no body of its own, so it moves only because its parent's transform does.
    // Parenting with true keeps it at x = 15 in the world.
    BoxCollider2D* child = Box("child", {15, 0, 0});
    child->transform()->SetParent(parentBox->transform(), true);
    Step(50, 0.02f);
    const Vector3 p = child->transform()->position();
    ASSERT_LT(p.y, -4.f);
    EXPECT_EQ(HitName({p.x, p.y}), "child");
    EXPECT_EQ(HitName({15, 0}), "none");
    // A script moving the lone body between steps moves it in the world at once.
    lone->transform()->setPosition({-20, 30, 0});
    EXPECT_EQ(HitName({-20, 30}), "lone");
    // The lone body has already fallen for a second, so one more step takes it down by about 10 *
    // 0.02 = 0.2, well within the tolerance.
    Step(1, 0.02f);
    EXPECT_NEAR(loneBody->position().y, 30.f, 0.5f);
}

// The write-back reads the Euler angles of the rotation it wrote last time from a cache: a tilt set
// by a script in between is read afresh and kept, the body's turn replaces only z.
TEST_F(Physics2DTest, ATurningBodyWritesZAndKeepsATiltSetInBetween) {
    auto* body = GameObject::Create("spinner")->AddComponent<Rigidbody2D>();
    body->setGravityScale(0.f);
    // With neither gravity nor angular drag the turn stays steady, so each step must bring a new
    // angle to the transform.
    body->setAngularDrag(0.f);
    body->setAngularVelocity(90.f);
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.02f);
        EXPECT_NEAR(body->transform()->eulerAngles().z, body->rotation(), 1e-3f);
        EXPECT_EQ(body->transform()->eulerAngles().x, 0.f);
    }
    const float z = body->transform()->eulerAngles().z;
    // The tilt goes in with the current z, so any later change of z comes from the body alone.
    body->transform()->setRotation(engine::Quaternion::Euler(20, 0, z));
    Step(1, 0.02f);
    const Vector3 e = body->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 20.f, 1e-3f);
    EXPECT_NEAR(e.z, body->rotation(), 1e-2f);
    EXPECT_GT(e.z, z);
    // Moved by a script without a turn: the body keeps the angle its transform shows.
    body->setAngularVelocity(0.f);
    Step(1, 0.02f);
    const float shown = body->transform()->eulerAngles().z;
    body->transform()->setPosition({4, 0, 0});
    EXPECT_EQ(HitName({4, 0}), "none"); // a query syncs the body (it has no collider)
    EXPECT_NEAR(body->position().x, 4.f, 1e-5f);
    EXPECT_NEAR(body->rotation(), shown, 1e-3f);
}

} // namespace
