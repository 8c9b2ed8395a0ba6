// The one-operation scene utilities: revealing renderers, spinning, hanging straight and the
// start-time one-shots.
#include "tests/support/EngineTest.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"
#include "scene_components/effects/HangingAligner.h"
#include "scene_components/effects/RendererRevealer.h"
#include "scene_components/effects/SpinZ.h"
#include "scene_components/effects/StartupUtilities.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The tests set up small hierarchies, let Step run the components' start and update code, and
// compare poses or flags afterwards. Rotations are compared by the angle between them and
// positions by distance, so rounding does not matter.
class SceneUtilitiesTest : public lh::test::EngineTest {
protected:
    // Switches the renderer off at once, so a renderer found enabled later must have been
    // revealed.
    static engine::MeshRenderer* HiddenRenderer(GameObject* go) {
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->setEnabled(false);
        return r;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_LT(Vector3::Distance(a, b), 1e-4f) << a.x << "," << a.y << "," << a.z;
    }
};

TEST_F(SceneUtilitiesTest, RevealerShowsRenderersOfActiveChildrenOnlyAndOnlyOncePending) {
    auto* root = GameObject::Create("Root");
    auto* own = HiddenRenderer(root);
    auto* child = HiddenRenderer(GameObject::Create("Child", root->transform()));
    auto* hiddenGo = GameObject::Create("Off", root->transform());
    auto* inactive = HiddenRenderer(hiddenGo);
    // The renderer on this child stays hidden for good: the reveal passes over inactive objects
    // and does not prepare them for a later activation.
    hiddenGo->SetActive(false);
    auto* revealer = root->AddComponent<lh::RendererRevealer>();

    revealer->RevealIfPending();
    EXPECT_FALSE(own->enabled()) << "nothing pending, nothing shown";

    revealer->revealPending = true;
    Step(); // Start reveals a pending reveal
    EXPECT_FALSE(revealer->revealPending);
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(child->enabled());
    EXPECT_FALSE(inactive->enabled());

    // Hidden again after the pending flag was used up: RevealIfPending now changes nothing,
    // whereas the message shows the renderers without looking at the flag.
    own->setEnabled(false);
    revealer->RevealIfPending();
    EXPECT_FALSE(own->enabled());
    EXPECT_TRUE(revealer->SendMessage(lh::RendererRevealer::ShowAllMessage));
    EXPECT_TRUE(own->enabled());
}

TEST_F(SceneUtilitiesTest, SpinZTurnsByDegreesPerSecond) {
    auto* spin = GameObject::Create("Wheel")->AddComponent<lh::SpinZ>();
    spin->spinSpeed = 90.f;
    // Four frames of 0.25 s make one second, hence 90 degrees in total.
    Step(4, 0.25f);
    EXPECT_LT(Quaternion::Angle(spin->transform()->localRotation(), Quaternion::Euler(0.f, 0.f, 90.f)), 0.01f);
}

TEST_F(SceneUtilitiesTest, HangingAlignerPointsDownUnderATiltedParent) {
    auto* parent = GameObject::Create("Arm");
    parent->transform()->setRotation(Quaternion::Euler(0.f, 0.f, 90.f)); // its up is world -X
    auto* lamp = GameObject::Create("Lamp", parent->transform());
    lamp->AddComponent<lh::HangingAligner>();
    Step();
    // Seen from the arm, world up is its local +X. Turning that onto local down is -90 degrees
    // about Z, which cancels the arm's +90 and leaves the lamp upright in the world.
    const Quaternion expected = Quaternion::FromToRotation(Vector3(1.f, 0.f, 0.f), Vector3::down());
    EXPECT_LT(Quaternion::Angle(lamp->transform()->localRotation(), expected), 0.01f);

    auto* root = GameObject::Create("Free");
    // Without a parent the local and world frames are the same, so the 30 degree tilt is simply
    // removed.
    root->transform()->setRotation(Quaternion::Euler(30.f, 0.f, 0.f));
    root->AddComponent<lh::HangingAligner>();
    Step();
    EXPECT_LT(Quaternion::Angle(root->transform()->localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(SceneUtilitiesTest, DestroyAfterDelayWaitsItsLifetime) {
    auto* go = GameObject::Create("Spark");
    go->AddComponent<lh::DestroyAfterDelay>()->lifetime = 0.5f;
    engine::Ref<GameObject> ref = go;
    // Checked at 0.3 s and again at 0.7 s, well to either side of the 0.5 s lifetime, so that
    // rounding in the summed frame times cannot decide the result.
    Step(3, 0.1f);
    EXPECT_TRUE(ref);
    Step(4, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneUtilitiesTest, HierarchyOneShotsKeepTheWorldPose) {
    auto* grand = GameObject::Create("Grand");
    grand->transform()->setPosition(Vector3(10.f, 0.f, 0.f));
    auto* parent = GameObject::Create("Parent", grand->transform());
    parent->transform()->setLocalPosition(Vector3(0.f, 5.f, 0.f));
    parent->transform()->setLocalRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    auto* up = GameObject::Create("Up", parent->transform());
    up->transform()->setLocalPosition(Vector3(0.f, 0.f, 2.f));
    auto* free = GameObject::Create("Free", parent->transform());
    free->transform()->setLocalPosition(Vector3(1.f, 0.f, 0.f));
    // Recorded before the one-shots run. The parent sits at (10, 5, 0), turned 90 degrees about Y,
    // so Up is at (12, 5, 0) and Free at (10, 5, -1). To stay there, Up needs the local position
    // (2, 5, 0) under Grand; keeping its old local values would move it.
    const Vector3 upWorld = up->transform()->position(), freeWorld = free->transform()->position();
    up->AddComponent<lh::ReparentToGrandparent>();
    free->AddComponent<lh::DetachFromParent>();
    auto* orphan = GameObject::Create("Orphan");
    orphan->AddComponent<lh::ReparentToGrandparent>(); // no parent: stays a root
    Step();
    EXPECT_EQ(up->transform()->parent(), grand->transform());
    ExpectNear(up->transform()->position(), upWorld);
    EXPECT_EQ(free->transform()->parent(), nullptr);
    ExpectNear(free->transform()->position(), freeWorld);
    EXPECT_EQ(orphan->transform()->parent(), nullptr);
    // The orphan has no parent to ask for a grandparent, so this also shows that the missing link
    // is handled without an exception.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(SceneUtilitiesTest, RemoveSelfImmediateLeavesTheObject) {
    auto* go = GameObject::Create("Marker");
    go->AddComponent<lh::RemoveSelfImmediate>();
    // The component removes only itself during this frame; its object has to survive, unlike with
    // DestroyAfterDelay.
    Step();
    EXPECT_EQ(go->GetComponent<lh::RemoveSelfImmediate>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
}

} // namespace
