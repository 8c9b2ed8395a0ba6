// Local and world poses through a hierarchy.
#include "tests/support/EngineTest.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

class Transforms : public lh::test::EngineTest {};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, WorldPoseThroughParents) {
    auto* parent = GameObject::Create("p")->transform();
    parent->setPosition(Vector3(10, 0, 0));
    parent->setRotation(Quaternion::Euler(0, 90, 0));
    parent->setLocalScale(Vector3(2, 2, 2));
    auto* child = GameObject::Create("c", parent)->transform();
    child->setLocalPosition(Vector3(0, 0, 1));
    // Local +Z of a parent turned 90 degrees about Y points along world +X; scale doubles it.
    ExpectNear(child->position(), Vector3(12, 0, 0));
    ExpectNear(child->forward(), Vector3(1, 0, 0));
    ExpectNear(parent->TransformPoint(Vector3(0, 0, 1)), Vector3(12, 0, 0));
    ExpectNear(parent->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
    ExpectNear(child->lossyScale(), Vector3(2, 2, 2));
    child->setPosition(Vector3(10, 4, 0));
    ExpectNear(child->localPosition(), Vector3(0, 2, 0));
}

// World matrices are remembered between changes: every way of changing an ancestor's pose, or the
// ancestry itself, must reach a grandchild whose world pose was read before.
TEST_F(Transforms, AChangeAboveReachesWorldPosesReadBefore) {
    struct Case {
        const char* change;
        std::function<void(Transform& root, Transform& middle, Transform& other)> apply;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {"root local position",
         [](Transform& r, Transform&, Transform&) {
             r.setLocalPosition({0, 5, 0});
         },
         {1, 6, 0}},
        {"root world position",
         [](Transform& r, Transform&, Transform&) {
             r.setPosition({0, 0, 3});
         },
         {1, 1, 3}},
        {"root local scale",
         [](Transform& r, Transform&, Transform&) {
             r.setLocalScale({2, 2, 2});
         },
         {2, 2, 0}},
        {"root local rotation",
         [](Transform& r, Transform&, Transform&) { r.setLocalRotation(Quaternion::Euler(0, 0, 90)); },
         {-1, 1, 0}},
        {"root euler angles",
         [](Transform& r, Transform&, Transform&) {
             r.setEulerAngles({0, 0, 90});
         },
         {-1, 1, 0}},
        {"middle translated",
         [](Transform&, Transform& m, Transform&) {
             m.Translate({0, 0, 2});
         },
         {1, 1, 2}},
        {"middle reparented", [](Transform&, Transform& m, Transform& o) { m.SetParent(&o, false); }, {11, 1, 0}},
        {"middle rotated", [](Transform&, Transform& m, Transform&) { m.Rotate(0, 0, 90); }, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        auto* root = GameObject::Create("root")->transform();
        auto* middle = GameObject::Create("middle", root)->transform();
        middle->setLocalPosition({0, 1, 0});
        auto* leaf = GameObject::Create("leaf", middle)->transform();
        leaf->setLocalPosition({1, 0, 0});
        auto* other = GameObject::Create("other")->transform();
        other->setPosition({10, 0, 0});
        ExpectNear(leaf->position(), Vector3(1, 1, 0));
        ExpectNear(leaf->InverseTransformPoint(Vector3(1, 1, 0)), Vector3(0, 0, 0));
        c.apply(*root, *middle, *other);
        SCOPED_TRACE(c.change);
        ExpectNear(leaf->position(), c.expected);
        ExpectNear(leaf->InverseTransformPoint(c.expected), Vector3(0, 0, 0));
    }
}

TEST_F(Transforms, SetParentKeepsOrResetsTheWorldPose) {
    auto* a = GameObject::Create("a")->transform();
    a->setPosition(Vector3(5, 0, 0));
    auto* b = GameObject::Create("b")->transform();
    b->setPosition(Vector3(1, 2, 3));
    b->SetParent(a, true);
    ExpectNear(b->position(), Vector3(1, 2, 3));
    ExpectNear(b->localPosition(), Vector3(-4, 2, 3));
    b->SetParent(nullptr, false);
    ExpectNear(b->position(), Vector3(-4, 2, 3));
    EXPECT_EQ(b->parent(), nullptr);
    // A cycle is refused.
    b->SetParent(a);
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "child of itself"));
}

TEST_F(Transforms, SiblingOrderAndLookAt) {
    auto* root = GameObject::Create("r")->transform();
    auto* x = GameObject::Create("x", root)->transform();
    auto* y = GameObject::Create("y", root)->transform();
    auto* z = GameObject::Create("z", root)->transform();
    z->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), z);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    y->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), y);
    x->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), x);
    EXPECT_EQ(x->GetSiblingIndex(), 2);
    EXPECT_EQ(y->GetSiblingIndex(), 0);

    // Roots are placed among their scene's roots.
    const int rootIndex = root->GetSiblingIndex();
    auto* later = GameObject::Create("later")->transform();
    EXPECT_EQ(later->GetSiblingIndex(), rootIndex + 1);
    later->SetAsFirstSibling();
    EXPECT_EQ(later->GetSiblingIndex(), 0);
    EXPECT_EQ(root->GetSiblingIndex(), rootIndex + 1);

    auto* eye = GameObject::Create("eye")->transform();
    eye->LookAt(Vector3(0, 0, -5));
    ExpectNear(eye->forward(), Vector3(0, 0, -1));
    eye->Rotate(0, 90, 0);
    ExpectNear(eye->forward(), Vector3(-1, 0, 0));
}

} // namespace
