// The hub's small components: the on-screen stick's knob and output, the object pool's order, the
// bobbing motion, the effect spawner, the mesh inverter's collider, the curriculum browser's
// interactable and the built-in scene's exit button.
#include "core/Bobber.h"
#include "core/BuiltInSceneExitButton.h"
#include "core/CoursePicker.h"
#include "core/CurriculumBrowserInteractable.h"
#include "core/CursorFollower.h"
#include "core/GameObjectPool.h"
#include "core/MeshInverter.h"
#include "core/SceneTransitionHub.h"
#include "core/SpawnHelper.h"
#include "lessons/CurriculumBrowser.h"
#include "platform/input/InputDevice.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace lh;
using engine::GameObject;
using engine::Vector3;

class SmallHubComponents : public lh::test::EngineTest {};

// One drag: the pointer's offset from the centre of the stick, then the knob position and the
// output expected for it.
struct StickCase {
    float dx, dy;
    float knobX, knobY;
    float outX, outY;
};

TEST_F(SmallHubComponents, TheStickClampsItsKnobToTheRadiusAndGivesTurnAndForwardSign) {
    // The stick hides itself on other platforms, so the platform has to be set before the
    // component is added.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto* go = GameObject::Create("Stick");
    go->transform()->setPosition(Vector3(100.f, 100.f, 0.f));
    auto* stick = go->AddComponent<CursorFollower>();
    auto* knob = GameObject::Create("Knob", go->transform())->AddComponent<engine::Button>();
    stick->Base = go->transform();
    stick->Knob = knob;
    ASSERT_TRUE(go->activeSelf());
    // The radius is 80. A drag of (200, 10) is about 200.25 long and is scaled by 80 / 200.25 to
    // (79.9, 4.0). The turn output is the knob's x over the radius, so 79.9 / 80 gives 0.999 and
    // 40 / 80 gives 0.5, while the forward output is only the sign of y.
    const StickCase cases[] = {
        {200.f, 10.f, 79.9f, 4.0f, 0.999f, 1.f}, // beyond the radius: clamped, forward sign only
        {40.f, -20.f, 40.f, -20.f, 0.5f, -1.f},  // within it: as dragged
        {-20.f, 0.f, -20.f, 0.f, -0.25f, 0.f},   // level: no forward input
    };
    engine::PointerEventData event;
    for (const StickCase& c : cases) {
        stick->OnPointerDown(event);
        // The stick stands at (100, 100), so the offset is added to that to get a screen position.
        engine::InputDevice::SetMousePosition(100.f + c.dx, 100.f + c.dy);
        Step();
        Vector3 local = knob->transform()->localPosition();
        EXPECT_NEAR(local.x, c.knobX, 0.05f) << c.dx;
        EXPECT_NEAR(local.y, c.knobY, 0.05f) << c.dx;
        EXPECT_NEAR(stick->Output.x, c.outX, 0.001f) << c.dx;
        EXPECT_EQ(stick->Output.y, c.outY) << c.dx;
        // Letting go must bring both the knob and the output back to zero, or the player would
        // keep moving with no finger on the stick.
        stick->OnPointerUp(event);
        Step();
        EXPECT_EQ(knob->transform()->localPosition(), Vector3(0.f, 0.f, 0.f));
        EXPECT_EQ(stick->Output.x, 0.f);
        EXPECT_EQ(stick->Output.y, 0.f);
    }
}

TEST_F(SmallHubComponents, TheStickIsHiddenOffMobilePlatforms) {
    auto* stick = GameObject::Create("Stick")->AddComponent<CursorFollower>();
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    // The instance is set even though the object is hidden, so code that reads the stick through
    // it still finds one.
    EXPECT_EQ(CursorFollower::Instance.get(), stick);
}

TEST_F(SmallHubComponents, ThePoolHandsOutTheLastReturnedAndHoldsEachOnce) {
    auto* pool = GameObject::Create("Pool")->AddComponent<GameObjectPool>();
    pool->Prefab = std::make_shared<engine::Prefab>("Coin", [](GameObject&) {});
    auto* shelf = GameObject::Create("Shelf")->transform();
    GameObject* a = pool->Get(shelf);
    GameObject* b = pool->Get(shelf);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), shelf);
    pool->Return(a);
    pool->Return(b);
    // A second return of the same object has to be ignored. Held twice, it would later be handed
    // out to two users at once.
    pool->Return(a); // already held
    EXPECT_EQ(pool->Free.size(), 2u);
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    // The order is last in, first out: a then b were returned, so b comes first. The repeated
    // return of a did not move it to the top.
    EXPECT_EQ(pool->Get(shelf), b);
    EXPECT_EQ(pool->Get(shelf), a);
    EXPECT_EQ(a->transform()->parent(), shelf);
    // The pool is empty by now, so a new object has to be made instead of one in use being given
    // out again.
    GameObject* c = pool->Get(shelf);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(SmallHubComponents, TheBobberRisesByItsAmplitudeAndComesBack) {
    auto* target = GameObject::Create("Buoy");
    target->transform()->setPosition(Vector3(1.f, 2.f, 3.f));
    auto* bobber = GameObject::Create("Bobber")->AddComponent<Bobber>();
    bobber->Target = target;
    bobber->Amplitude = 0.5f;
    bobber->Speed = 1.f;
    // A step of zero length lets the component start without moving the target, so the base
    // position can be compared exactly.
    Step(1, 0.f); // start: base taken, random phase added
    EXPECT_EQ(bobber->BasePosition, Vector3(1.f, 2.f, 3.f));
    EXPECT_GE(bobber->Phase, 0.f);
    EXPECT_LT(bobber->Phase, 1.f);
    // The random phase is replaced by 0, since the heights below only hold from a known starting
    // point.
    bobber->Phase = 0.f;
    // Five frames of 0.05 s at speed 1 advance a quarter of a cycle. With an amplitude of 0.5 the
    // target is halfway up at 0.25, at the top at 0.5, halfway down at 0.25 and back at 0.
    const std::pair<int, float> heights[] = {{5, 0.25f}, {5, 0.5f}, {5, 0.25f}, {5, 0.f}};
    for (auto [frames, height] : heights) {
        Step(frames, 0.05f);
        EXPECT_NEAR(target->transform()->position().y, 2.f + height, 1e-4f) << bobber->Phase;
        EXPECT_NEAR(target->transform()->position().x, 1.f, 1e-6f);
    }
}

TEST_F(SmallHubComponents, TheSpawnHelperPlacesItsEffectAtItsObject) {
    auto* go = GameObject::Create("Character");
    go->transform()->setPosition(Vector3(4.f, 0.f, -2.f));
    auto* helper = go->AddComponent<SpawnHelper>();
    // Both calls must pass quietly, because neither a prefab nor the hub audio is set up at this
    // point.
    helper->SpawnEffect();     // no prefab: nothing
    helper->PlayEffectSound(); // no hub audio: nothing
    helper->EffectPrefab = std::make_shared<engine::Prefab>("Sparkles", [](GameObject&) {});
    helper->SpawnEffect();
    // Instances carry the prefab's name with "(Clone)" added, which is how the effect is found
    // here.
    GameObject* effect = GameObject::Find("Sparkles(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->position(), Vector3(4.f, 0.f, -2.f));
}

// A flat square at height 0 in two sub-meshes (one triangle each), wound to face one side.
std::shared_ptr<engine::Mesh> TwoPartSquare() {
    // Each call builds a new mesh, so inverting the one on the dome cannot change the one on the
    // plain object it is compared with.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setVertices({{-1.f, 0.f, -1.f}, {-1.f, 0.f, 1.f}, {1.f, 0.f, 1.f}, {1.f, 0.f, -1.f}});
    // The count has to be set before triangles are given to sub-mesh 1, which does not exist until
    // then.
    mesh->setSubMeshCount(2);
    const int first[] = {0, 1, 2};
    const int second[] = {0, 2, 3};
    mesh->SetTriangles(first, 0);
    mesh->SetTriangles(second, 1);
    return mesh;
}

TEST_F(SmallHubComponents, TheMeshInverterReversesTheIndexListAndRebuildsTheCollider) {
    auto* plain = GameObject::Create("Plain");
    plain->AddComponent<engine::MeshFilter>()->setSharedMesh(TwoPartSquare());
    plain->AddComponent<engine::MeshCollider>()->setSharedMesh(TwoPartSquare());
    auto* dome = GameObject::Create("Dome");
    dome->transform()->setPosition(Vector3(10.f, 0.f, 0.f));
    dome->AddComponent<engine::MeshFilter>()->setSharedMesh(TwoPartSquare());
    dome->AddComponent<engine::MeshCollider>()->setSharedMesh(TwoPartSquare());
    dome->AddComponent<MeshInverter>();
    Step(2);

    // The joined list 0, 1, 2, 0, 2, 3 read backwards is 3, 2, 0, 2, 1, 0. Reading it backwards
    // turns the winding of each triangle, so the square faces the other way.
    std::vector<int> reversed{3, 2, 0, 2, 1, 0};
    EXPECT_EQ(dome->GetComponent<engine::MeshFilter>()->sharedMesh()->triangles(), reversed);
    // The collider has to be replaced and not joined by a second one, since an old one left behind
    // would still be hit from the original side.
    EXPECT_EQ(dome->GetComponents<engine::MeshCollider>().size(), 1u);
    auto fromAbove = [](float x) { return engine::Physics::Raycast(Vector3(x, 5.f, 0.f), Vector3(0.f, -1.f, 0.f)); };
    auto fromBelow = [](float x) { return engine::Physics::Raycast(Vector3(x, -5.f, 0.f), Vector3(0.f, 1.f, 0.f)); };
    // The plain square shows that a ray meets it from one side only. The dome at x = 10 must then
    // give the opposite result for each direction, which holds whichever side the winding faces.
    ASSERT_NE(fromAbove(0.f), fromBelow(0.f)); // one face only
    EXPECT_EQ(fromAbove(10.f), fromBelow(0.f));
    EXPECT_EQ(fromBelow(10.f), fromAbove(0.f));
}

TEST_F(SmallHubComponents, TheMeshInverterLeavesAnObjectWithoutAMeshAlone) {
    auto* go = GameObject::Create("Bare");
    auto* collider = go->AddComponent<engine::MeshCollider>();
    go->AddComponent<MeshInverter>();
    Step(2);
    // The same collider must still be there: with no mesh to invert, nothing may be removed or
    // rebuilt.
    EXPECT_EQ(go->GetComponent<engine::MeshCollider>(), collider);
}

TEST_F(SmallHubComponents, TheBrowserInteractableOpensTheBrowserUnlessItIsShowing) {
    auto* browserGo = GameObject::Create("Browser");
    auto* browser = browserGo->AddComponent<CurriculumBrowser>();
    browser->Root = GameObject::Create("BrowserRoot");
    // The browser counts as closed while its root is inactive, and the interactable offers itself
    // only then.
    browser->Root->SetActive(false);
    auto* shelf = GameObject::Create("Shelf")->AddComponent<CurriculumBrowserInteractable>();
    Step();
    EXPECT_EQ(shelf->GetPromptText(), CoursePicker::OpenActionText);
    EXPECT_TRUE(shelf->CanInteract());
    shelf->Interact();
    EXPECT_TRUE(browser->IsOpen());
    EXPECT_FALSE(shelf->CanInteract());
    browser->Close();
    EXPECT_TRUE(shelf->CanInteract());
    shelf->Available = false;
    EXPECT_FALSE(shelf->CanInteract());
    // Available is put back first, so the last refusal can only come from the disabled component.
    shelf->Available = true;
    shelf->setEnabled(false);
    EXPECT_FALSE(shelf->CanInteract());
}

TEST_F(SmallHubComponents, TheExitButtonLeavesTheBuiltInScene) {
    auto* button = GameObject::Create("Back")->AddComponent<engine::Button>();
    button->gameObject()->AddComponent<BuiltInSceneExitButton>();
    Step();
    // The capture begins after the component has started, so what it holds was logged by the
    // click.
    engine::LogCapture log;
    button->onClick.Invoke();
    // No built-in scene is open here: the exit is asked for and refuses.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, SceneTransitionHub::NoBuiltInSceneLog));
}

} // namespace
