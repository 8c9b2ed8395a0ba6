// Local and world poses through a hierarchy.
#include "tests/support/EngineTest.h"

#include "platform/ui/RectTransform.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

class Transforms : public lh::test::EngineTest {};

// Compares each axis within 1e-4, since poses that went through rotations carry rounding errors. A
// failure is reported in here and not at the call, so the loops below name their case with
// SCOPED_TRACE.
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
    // The world offset from the parent is (0, 4, 0). The turn about Y leaves it as it is, and the
    // parent's scale of 2 halves it, giving a local position of (0, 2, 0).
    child->setPosition(Vector3(10, 4, 0));
    ExpectNear(child->localPosition(), Vector3(0, 2, 0));
}

// World matrices are remembered between changes: every way of changing an ancestor's pose, or the
// ancestry itself, must reach a grandchild whose world pose was read before.
TEST_F(Transforms, AChangeAboveReachesWorldPosesReadBefore) {
    // One change to make, and where the leaf must then be in the world. The leaf starts at (1, 1,
    // 0): middle's (0, 1, 0) plus its own (1, 0, 0).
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
             // Scaling the root doubles both offsets below it, so (1, 1, 0) becomes (2, 2, 0).
             r.setLocalScale({2, 2, 2});
         },
         {2, 2, 0}},
        {"root local rotation",
         [](Transform& r, Transform&, Transform&) { r.setLocalRotation(Quaternion::Euler(0, 0, 90)); },
         {-1, 1, 0}},
        {"root euler angles",
         [](Transform& r, Transform&, Transform&) {
             // A quarter turn about Z takes (x, y) to (-y, x), so (1, 1, 0) becomes (-1, 1, 0).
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
        // Each case builds its own tree, so no change carries over into the next. The trees of
        // earlier cases stay in the scene without touching this one.
        auto* root = GameObject::Create("root")->transform();
        auto* middle = GameObject::Create("middle", root)->transform();
        middle->setLocalPosition({0, 1, 0});
        auto* leaf = GameObject::Create("leaf", middle)->transform();
        leaf->setLocalPosition({1, 0, 0});
        auto* other = GameObject::Create("other")->transform();
        other->setPosition({10, 0, 0});
        // These two reads are essential: they get the leaf's matrix and its inverse worked out
        // before the change. Without them the later reads would be first reads, and an outdated
        // matrix could not show.
        ExpectNear(leaf->position(), Vector3(1, 1, 0));
        ExpectNear(leaf->InverseTransformPoint(Vector3(1, 1, 0)), Vector3(0, 0, 0));
        // The middle's cases work out as follows. Reparented without keeping its world pose, it
        // keeps its local (0, 1, 0) under other, so the leaf is at (10, 0, 0) + (0, 1, 0) + (1, 0,
        // 0) = (11, 1, 0). Rotated by 90 degrees, it turns the leaf's offset into (0, 1, 0),
        // giving (0, 2, 0).
        c.apply(*root, *middle, *other);
        SCOPED_TRACE(c.change);
        ExpectNear(leaf->position(), c.expected);
        // The inverse is checked apart from the position, because it could be outdated on its own.
        // The leaf's world position must map back to its origin.
        ExpectNear(leaf->InverseTransformPoint(c.expected), Vector3(0, 0, 0));
    }
}

// A move reaches every transform of a wide and deep subtree whose world poses were read.
TEST_F(Transforms, AMoveReachesEveryTransformOfALargeSubtree) {
    auto* root = GameObject::Create("root")->transform();
    std::vector<Transform*> below;
    for (int i = 0; i < 40; ++i) {
        auto* child = GameObject::Create("child", root)->transform();
        child->setLocalPosition({static_cast<float>(i), 0, 0});
        below.push_back(child);
        Transform* chain = child;
        // Every third child, 14 of the 40, carries a chain of 20 links and the other 26 a single
        // one. That makes 40 + 280 + 26 = 346 transforms below the root.
        for (int depth = 0; depth < (i % 3 == 0 ? 20 : 1); ++depth) {
            chain = GameObject::Create("link", chain)->transform();
            chain->setLocalPosition({0, 1, 0});
            below.push_back(chain);
        }
    }
    std::vector<Vector3> before;
    // Reads every pose before the move, so that each transform has something remembered that the
    // move must make outdated.
    for (Transform* t : below) before.push_back(t->position());
    // The root was at the origin, unturned and unscaled, so each transform below must shift by
    // exactly (0, 0, 5).
    root->setPosition({0, 0, 5});
    for (size_t i = 0; i < below.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(below[i]->position(), before[i] + Vector3(0, 0, 5));
    }
}

// A transform's own change signal: a cache that read `worldPoseVersion` must see a new value
// after every change of the world pose, however it comes, and the same value when only others moved.
TEST_F(Transforms, TheWorldPoseVersionChangesExactlyWithTheWorldPose) {
    // The leaf is the one watched. Root and middle are above it, child is below, sibling shares
    // its parent, and other stands in a tree of its own.
    struct Tree {
        Transform *root, *middle, *leaf, *child, *sibling, *other;
    };
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        // Whether the leaf's version must differ afterwards. Reparenting counts as a change even
        // when the world pose is kept.
        bool seen;
    };
    const std::vector<Case> cases = {
        {"own local position",
         [](Tree& t) {
             t.leaf->setLocalPosition({2, 0, 0});
         },
         true},
        {"own world position",
         [](Tree& t) {
             t.leaf->setPosition({0, 0, 3});
         },
         true},
        {"own rotation", [](Tree& t) { t.leaf->Rotate(0, 90, 0); }, true},
        {"own scale",
         [](Tree& t) {
             t.leaf->setLocalScale({2, 2, 2});
         },
         true},
        {"parent moved",
         [](Tree& t) {
             t.middle->Translate({0, 0, 1});
         },
         true},
        {"grandparent turned", [](Tree& t) { t.root->setLocalRotation(Quaternion::Euler(0, 0, 90)); }, true},
        {"grandparent moved after the parent was read",
         [](Tree& t) {
             t.middle->Translate({0, 0, 1});
             (void)t.middle->position(); // the parent current again, the leaf still stale
             // The second change from above, with the leaf not read since the first. Reading the
             // middle must not make the leaf pass for current, nor keep this move from reaching
             // it.
             t.root->setPosition({0, 5, 0});
         },
         true},
        {"reparented", [](Tree& t) { t.leaf->SetParent(t.other, false); }, true},
        {"reparented keeping the world pose", [](Tree& t) { t.leaf->SetParent(t.other, true); }, true},
        {"parent reparented", [](Tree& t) { t.middle->SetParent(t.other, false); }, true},
        {"parent replaced in place", [](Tree& t) { t.middle->gameObject()->AddComponent<RectTransform>(); }, true},
        {"child moved",
         [](Tree& t) {
             t.child->setLocalPosition({0, 9, 0});
         },
         false},
        {"sibling moved",
         [](Tree& t) {
             t.sibling->setLocalPosition({0, 9, 0});
         },
         false},
        {"unrelated moved",
         [](Tree& t) {
             t.other->setPosition({0, 9, 0});
         },
         false},
        {"child destroyed", [](Tree& t) { Object::DestroyImmediate(t.child->gameObject()); }, false},
        {"nothing", [](Tree&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Tree t{};
        t.root = GameObject::Create("root")->transform();
        t.middle = GameObject::Create("middle", t.root)->transform();
        t.middle->setLocalPosition({0, 1, 0});
        t.leaf = GameObject::Create("leaf", t.middle)->transform();
        t.leaf->setLocalPosition({1, 0, 0});
        t.child = GameObject::Create("child", t.leaf)->transform();
        t.sibling = GameObject::Create("sibling", t.middle)->transform();
        t.other = GameObject::Create("other")->transform();
        t.other->setPosition({10, 0, 0});
        (void)t.child->worldPoseVersion();
        const uint32_t before = t.leaf->worldPoseVersion();
        EXPECT_EQ(t.leaf->worldPoseVersion(), before); // reading alone changes nothing
        // Kept for the cases where the version must stay the same: there the position must be the
        // same too.
        const Vector3 was = t.leaf->position();
        // From here on the tree is reached through the leaf alone. Some cases replace the middle
        // or destroy the child, which leaves those pointers in t out of date.
        c.apply(t);
        const uint32_t after = t.leaf->worldPoseVersion();
        EXPECT_EQ(after != before, c.seen);
        if (!c.seen) ExpectNear(t.leaf->position(), was);
        EXPECT_EQ(t.leaf->worldPoseVersion(), after);
        // The next change from above is seen again.
        t.leaf->root()->Translate({1, 0, 0});
        // The move before this goes through leaf->root(), asked for after the change, because some
        // cases have put the leaf under other and moving the old root would no longer reach it.
        EXPECT_NE(t.leaf->worldPoseVersion(), after);
    }
}

// A replacement in place is counted: a cache of transform pointers knows when to fetch them again.
TEST_F(Transforms, ReplacingATransformInPlaceIsCounted) {
    auto* go = GameObject::Create("go");
    // The count is shared by all transforms, so the test compares it with an earlier reading and
    // not with a fixed number.
    const uint64_t before = Transform::replacements();
    go->transform()->setPosition({1, 2, 3});
    // Moving a transform does not count; only putting another in its place does, since that is
    // what makes a kept pointer outdated.
    EXPECT_EQ(Transform::replacements(), before);
    go->AddComponent<RectTransform>();
    EXPECT_EQ(Transform::replacements(), before + 1);
}

TEST_F(Transforms, SetParentKeepsOrResetsTheWorldPose) {
    auto* a = GameObject::Create("a")->transform();
    a->setPosition(Vector3(5, 0, 0));
    auto* b = GameObject::Create("b")->transform();
    b->setPosition(Vector3(1, 2, 3));
    // Keeping the world pose means a new local one: (1, 2, 3) - (5, 0, 0) = (-4, 2, 3).
    b->SetParent(a, true);
    ExpectNear(b->position(), Vector3(1, 2, 3));
    ExpectNear(b->localPosition(), Vector3(-4, 2, 3));
    // Without keeping the world pose the local one stays, and with no parent it becomes the world
    // pose: (-4, 2, 3).
    b->SetParent(nullptr, false);
    ExpectNear(b->position(), Vector3(-4, 2, 3));
    EXPECT_EQ(b->parent(), nullptr);
    // A cycle is refused.
    b->SetParent(a);
    // b is already below a, so this would close a loop. The call logs an error and leaves a
    // without a parent.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "child of itself"));
}

TEST_F(Transforms, SiblingOrderAndLookAt) {
    auto* root = GameObject::Create("r")->transform();
    auto* x = GameObject::Create("x", root)->transform();
    auto* y = GameObject::Create("y", root)->transform();
    auto* z = GameObject::Create("z", root)->transform();
    // The order goes from x, y, z to z, x, y, which puts x at 1.
    z->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), z);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    // The others move along to make room: y, z, x.
    y->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), y);
    // x is last already, so the order stays y, z, x with x at 2 and y at 0.
    x->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), x);
    EXPECT_EQ(x->GetSiblingIndex(), 2);
    EXPECT_EQ(y->GetSiblingIndex(), 0);

    // Roots are placed among their scene's roots.
    const int rootIndex = root->GetSiblingIndex();
    auto* later = GameObject::Create("later")->transform();
    EXPECT_EQ(later->GetSiblingIndex(), rootIndex + 1);
    // Moving a root to the front pushes the roots before it back by one, so the first root ends at
    // rootIndex + 1.
    later->SetAsFirstSibling();
    EXPECT_EQ(later->GetSiblingIndex(), 0);
    EXPECT_EQ(root->GetSiblingIndex(), rootIndex + 1);

    auto* eye = GameObject::Create("eye")->transform();
    eye->LookAt(Vector3(0, 0, -5));
    ExpectNear(eye->forward(), Vector3(0, 0, -1));
    // A quarter turn about Y takes +Z to +X, as in the first test, and so takes the eye's -Z to
    // -X.
    eye->Rotate(0, 90, 0);
    ExpectNear(eye->forward(), Vector3(-1, 0, 0));
}

} // namespace
