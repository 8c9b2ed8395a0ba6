// Local and world poses through a hierarchy.
#include "tests/support/EngineTest.h"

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

    auto* eye = GameObject::Create("eye")->transform();
    eye->LookAt(Vector3(0, 0, -5));
    ExpectNear(eye->forward(), Vector3(0, 0, -1));
    eye->Rotate(0, 90, 0);
    ExpectNear(eye->forward(), Vector3(-1, 0, 0));
}

} // namespace
