// Level switching: the level by distance, culling and its way back, the global switches, the
// reference camera the tracker picks, and the manager object the groups register on.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Random.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "scene_components/lod/LodCameraTracker.h"
#include "scene_components/lod/LodManager.h"
#include "scene_components/lod/LodRendererLink.h"
#include "scene_components/lod/LodSettings.h"
#include "tests/scene_components/lod/LodFixture.h"

namespace lh::test {
namespace {

using engine::LogType;
using engine::Vector3;

// The fixture holds one generated group at the origin that measures from its own given camera, so
// a test sets the distance by moving that camera along z. The switches in LodSettings are shared
// by the groups, not kept per model.
class LodSwitching : public LodTest {
protected:
    void SetUp() override {
        LodTest::SetUp();
        camera = MakeCamera("Camera");
        model = MakeModel("Model", {}, camera);
        // Levels 1, 2 and 3 begin at 10, 20 and 40. The model has four levels, 0 to 3, so the
        // entries from 100 up are not reached: without culling, 300 units still show level 3.
        model.group->levelDistances = {0, 10, 20, 40, 100, 110, 120, 130, 140};
        Generate(model.group);
    }
    // The camera `d` units from the group, then one frame.
    void At(float d) {
        camera->transform()->setPosition({0, 0, d});
        Step();
    }
    engine::Camera* camera = nullptr;
    Model model;
};

TEST_F(LodSwitching, TheLevelIsTheLastWhoseDistanceIsReached) {
    struct Case {
        float distance, multiplier;
        int level;
    } cases[] = {{9.9f, 1, 0}, {10, 1, 1}, {15, 1, 1}, {39.9f, 1, 2}, {40, 1, 3},
                 {99, 1, 3},   {12, 2, 2}, {5, 2, 1},  {25, 0.5f, 1}, {0, 1, 0}};
    for (const Case& c : cases) {
        // The multiplier scales the distance before it is compared: 12 x 2 = 24 passes 20 and
        // gives level 2, 25 x 0.5 = 12.5 gives level 1, and 5 x 2 = 10 meets the bound of level 1
        // exactly, which counts as reached.
        LodSettings::DistanceMultiplier = c.multiplier;
        At(c.distance);
        EXPECT_EQ(model.group->CurrentLevel(), c.level) << c.distance << " x" << c.multiplier;
        EXPECT_EQ(Shown(*model.group), std::vector<int>(3, c.level)) << c.distance;
        EXPECT_FLOAT_EQ(model.group->RawDistance(), c.distance);
        EXPECT_FLOAT_EQ(model.group->ScaledDistance(), c.distance * c.multiplier);
    }
}

TEST_F(LodSwitching, RenderersAreTouchedOnlyWhenTheLevelChanges) {
    At(15);
    auto* body = model.body;
    // At 15 the body shows level 1, so the full mesh put here stays visible as a mark until the
    // group writes to the renderer again.
    body->sharedMesh = model.bodyMesh; // a change behind the group's back
    At(15);                            // the same distance: skipped
    EXPECT_EQ(body->sharedMesh, model.bodyMesh);
    At(16); // another distance, the same level: nothing applied
    EXPECT_EQ(body->sharedMesh, model.bodyMesh);
    At(25);
    EXPECT_EQ(Shown(*model.group), std::vector<int>(3, 2));
}

TEST_F(LodSwitching, CullingTakesTheMeshesAwayAndGivesThemBackBeforeLevelZero) {
    At(300);
    EXPECT_TRUE(model.group->IsCulled());
    // A culled group reports its last level, so CurrentLevel alone does not tell culled from far
    // away; IsCulled does.
    EXPECT_EQ(model.group->CurrentLevel(), model.group->ClampedLevelCount() - 1);
    EXPECT_EQ(model.body->sharedMesh, nullptr);
    EXPECT_EQ(model.partA->sharedMesh(), nullptr);
    At(270); // at the cull distance: culled
    EXPECT_TRUE(model.group->IsCulled());
    At(5);
    EXPECT_FALSE(model.group->IsCulled());
    EXPECT_EQ(Shown(*model.group), std::vector<int>(3, 0));
    EXPECT_EQ(model.partA->sharedMesh(), model.meshA);

    // Without a cull mode nothing is culled.
    model.group->cullMode = LodCullMode::None;
    At(300);
    EXPECT_EQ(Shown(*model.group), std::vector<int>(3, 3));
}

TEST_F(LodSwitching, ForceOffCullingSavesAndRestoresTheFlag) {
    model.group->cullMode = LodCullMode::ForceRenderingOff;
    At(300);
    EXPECT_TRUE(model.body->forceRenderingOff);
    EXPECT_TRUE(model.partA->GetComponent<engine::MeshRenderer>()->forceRenderingOff);
    // The body is the first entry. It still has level 0 from the start at distance 0, since
    // culling by flag leaves the mesh alone even though 300 is past the bound of level 3.
    EXPECT_EQ(model.body->sharedMesh, model.group->Entries()[0].levelMeshes[0]); // the mesh stays
    At(25);
    EXPECT_FALSE(model.body->forceRenderingOff);
    EXPECT_EQ(Shown(*model.group), std::vector<int>(3, 2));
}

TEST_F(LodSwitching, SwitchingOffOrFreezingShowsLevelZeroEvenWhereCulled) {
    At(300);
    // With the switch off the group goes to level 0 without measuring, so the culled meshes come
    // back although the camera is still at 300.
    LodSettings::Enabled = false;
    Step();
    EXPECT_EQ(Shown(*model.group), std::vector<int>(3, 0));
    EXPECT_FALSE(model.group->IsCulled());
    EXPECT_FLOAT_EQ(model.group->RawDistance(), 300.f); // no camera looked up
    LodSettings::Enabled = true;
    At(25);
    EXPECT_EQ(model.group->CurrentLevel(), 2);
    model.group->setFrozen(true);
    Step();
    EXPECT_EQ(model.group->CurrentLevel(), 0);
}

TEST_F(LodSwitching, WithNoSimplifiedLevelOnlyTheFullMeshIsShown) {
    model.group->RemoveLods(false, false);
    // The level count takes effect when levels are generated, so the old ones are removed and the
    // count set before the second run.
    model.group->levelCount = 0;
    Generate(model.group);
    for (float d : {5.f, 15.f, 50.f, 200.f}) {
        At(d);
        EXPECT_EQ(Shown(*model.group), std::vector<int>(3, 0)) << d;
    }
    At(300);
    EXPECT_TRUE(model.group->IsCulled());
}

TEST_F(LodSwitching, ForceRefreshReappliesTheLevelAtAnUnchangedDistance) {
    At(15);
    model.body->sharedMesh = model.bodyMesh; // changed behind the group's back
    At(15);
    EXPECT_EQ(model.body->sharedMesh, model.bodyMesh);
    // A rehearsal: from seed 7, one Range call and then one value call give the number expected
    // after a single draw. The generator is then seeded again, so ForceRefresh takes the place of
    // Range and the last check fails if it draws twice or not at all.
    engine::Random::InitState(7);
    engine::Random::Range(0.1f, 1.f);
    const float next = engine::Random::value();
    engine::Random::InitState(7);
    model.group->ForceRefresh();
    // No frame is stepped between the refresh and this check, so the level is written within the
    // call itself.
    EXPECT_EQ(Shown(*model.group), std::vector<int>(3, 1));
    EXPECT_EQ(model.group->LastDistance(), 15.f);
    EXPECT_EQ(engine::Random::value(), next); // one draw taken from the seeded generator
}

TEST_F(LodSwitching, TheMainCameraIsKeptWhileItStaysUsable) {
    model.group->cameraMode = LodCameraMode::MainCamera;
    auto* main = MakeCamera("Main", {0, 0, 15});
    main->gameObject()->setTag("MainCamera");
    Step();
    EXPECT_EQ(model.group->CurrentLevel(), 1);
    auto* other = MakeCamera("Other", {0, 0, 50});
    other->gameObject()->setTag("MainCamera");
    // The two tagged cameras now give different answers: 25 units from the first is level 2, 50
    // from the second would be level 3.
    main->transform()->setPosition({0, 0, 25});
    Step();
    EXPECT_EQ(model.group->CurrentLevel(), 2); // still the first one
    // Inactive counts as unusable, which makes the group look up the tag again; 50 units give
    // level 3.
    main->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(model.group->CurrentLevel(), 3); // dropped; the other is main now
    other->gameObject()->SetActive(false);
    log.Clear();
    Step(2);
    EXPECT_EQ(log.Count(LogType::Error), 2); // every frame
    EXPECT_TRUE(log.Contains(RuntimeLodGroup::MainCameraError));
    EXPECT_EQ(model.group->CurrentLevel(), 0); // no camera counts as distance 0
}

TEST_F(LodSwitching, MissingReferenceOrGivenCamerasAreLoggedEveryFrame) {
    model.group->givenCamera = nullptr;
    log.Clear();
    Step(3);
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(log.Contains(RuntimeLodGroup::GivenCameraSuffix));
    model.group->cameraMode = LodCameraMode::ReferenceCamera;
    LodSettings::ReferenceCamera = camera;
    At(45);
    EXPECT_EQ(model.group->CurrentLevel(), 3);
}

TEST_F(LodSwitching, TheFirstGroupCreatesTheManagerObjectAndEveryGroupRegisters) {
    auto* manager = model.group->ManagerObject();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->name(), LodManager::ObjectName);
    EXPECT_EQ(manager->transform()->position(), Vector3::zero());
    EXPECT_NE(manager->GetComponent<LodCameraTracker>(), nullptr);
    auto second = MakeModel("Second", {}, camera);
    // A group registers when it starts, on its first frame; without this step the second would not
    // be in the list.
    Step();
    EXPECT_EQ(second.group->ManagerObject(), manager);
    EXPECT_EQ(model.group->GetAllGroups(), (std::vector<RuntimeLodGroup*>{model.group, second.group}));

    auto* given = MakeCamera("Given", {0, 0, 45});
    second.group->SetCameraForAll(given);
    EXPECT_EQ(model.group->givenCamera.get(), given);
    Step();
    EXPECT_EQ(model.group->CurrentLevel(), 3);

    engine::Object::Destroy(second.group->gameObject());
    Step();
    // A destroyed group keeps its slot in the manager, and GetAllGroups leaves it out. Code that
    // walks the manager's own list has to expect null.
    EXPECT_EQ(model.group->GetAllGroups(), std::vector<RuntimeLodGroup*>{model.group});
    EXPECT_EQ(manager->GetComponent<LodManager>()->groups.size(), 2u); // kept, reading null
    model.group->SetCameraForAll(camera);
}

TEST_F(LodSwitching, AnObjectUnderTheManagersNameWithoutAManagerLeavesGroupsUnregistered) {
    // The reset discards the fixture's camera and group, so their pointers must not be used below;
    // the test works on new ones. It also removes the manager object, which leaves its name free
    // for the plain object created next.
    engine::Runtime::Reset();
    engine::GameObject::Create(std::string(LodManager::ObjectName));
    auto m = MakeModel("Model", {}, MakeCamera("Camera"));
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, RuntimeLodGroup::NotAManagerError));
    EXPECT_EQ(m.group->ManagerObject(), nullptr);
    EXPECT_TRUE(m.group->GetAllGroups().empty());
}

// Built on LodTest directly, because the camera that LodSwitching adds would enter the pick.
class LodCameraPick : public LodTest {};

TEST_F(LodCameraPick, TheDeepestFullScreenPerspectiveCameraWins) {
    auto* low = MakeCamera("Low");
    low->depth = 1;
    auto* textured = MakeCamera("Textured");
    textured->depth = 5;
    // The cameras at depths 5, 6 and 7 each break one condition: a render target, an orthographic
    // view, a half-width rect. That leaves depths 1 and 2, and the larger wins.
    textured->setTargetTexture(std::make_shared<engine::RenderTexture>(16, 16, 0));
    auto* ortho = MakeCamera("Ortho");
    ortho->depth = 6;
    ortho->orthographic = true;
    auto* half = MakeCamera("Half");
    half->depth = 7;
    half->rect = {0, 0, 0.5f, 1};
    auto* offset = MakeCamera("Offset"); // full size, moved: still taken
    offset->depth = 2;
    offset->rect = {0.25f, 0, 1, 1};
    // The group is needed for its side effect: the first one to start creates the manager object
    // with the tracker.
    auto m = MakeModel();
    Step(2);
    EXPECT_EQ(LodSettings::ReferenceCamera.get(), offset);

    // Refreshed every 0.5 s: a new deeper camera is picked after the next refresh.
    auto* deep = MakeCamera("Deep");
    deep->depth = 3;
    // 20 frames make 0.2 s, short of a refresh; the 40 below bring the total to 0.6 s, past it.
    Step(20, 0.01f);
    EXPECT_EQ(LodSettings::ReferenceCamera.get(), offset);
    Step(40, 0.01f);
    EXPECT_EQ(LodSettings::ReferenceCamera.get(), deep);
    engine::Object::Destroy(deep->gameObject());
    // 0.12 s is too short to reach the next 0.5 s refresh, so a lost camera has to be replaced by
    // a quicker pick.
    Step(12, 0.01f);
    EXPECT_EQ(LodSettings::ReferenceCamera.get(), offset);
}

TEST_F(LodCameraPick, TwoCamerasAtTheSameDepthLogOnEveryPickAndTheFirstStays) {
    auto* first = MakeCamera("First");
    auto* second = MakeCamera("Second");
    first->depth = second->depth = 4;
    auto m = MakeModel();
    engine::Time::setTimeScale(0.f); // real time goes on
    Step();                          // the group starts; the tracker starts with it (its first pick at once)
    Step();
    EXPECT_EQ(LodSettings::ReferenceCamera.get(), first);
    log.Clear();
    Step(100, 0.01f); // 1 s: picks every 0.09 s
    const int ties = static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(), [](const auto& e) {
        return e.message.find(LodCameraTracker::SameDepthError) != std::string::npos;
    }));
    // 1 s / 0.09 s is about 11 picks; the bounds allow one either way for where the first pick
    // falls.
    EXPECT_GE(ties, 10);
    EXPECT_LE(ties, 12);
    EXPECT_EQ(LodSettings::ReferenceCamera.get(), first);
    engine::Time::setTimeScale(1.f);
}

// The group's position is kept while no transform moves: moving the group, a parent of it or
// giving it a lod root elsewhere is measured at the next frame.
TEST_F(LodSwitching, TheMeasuredPositionFollowsMovesParentsAndANewRoot) {
    At(15);
    ASSERT_EQ(model.group->CurrentLevel(), 1);
    auto* group = model.group->transform();
    group->setPosition({0, 0, -30}); // the camera stays at 15
    Step();
    EXPECT_EQ(model.group->CurrentLevel(), 3);
    EXPECT_FLOAT_EQ(model.group->RawDistance(), 45.f);
    auto* holder = engine::GameObject::Create("Holder")->transform();
    // Parenting keeps the world position and the holder is at the origin, so the group's local z
    // stays -30 and moving the holder to 30 brings it to 0.
    group->SetParent(holder, true);
    holder->setPosition({0, 0, 30}); // the group now at 0
    Step();
    EXPECT_FLOAT_EQ(model.group->RawDistance(), 15.f);
    model.partA->transform()->setLocalPosition({0, 0, -10});
    // This frame takes in the part's move while it does not yet count. Without it the check after
    // SetLodRoot could pass on the move alone and prove nothing about the new root.
    Step();
    ASSERT_TRUE(model.group->SetLodRoot(model.partA->transform()));
    Step(); // nothing moved since the last frame: only the root changed
    EXPECT_FLOAT_EQ(model.group->RawDistance(), 25.f);
    EXPECT_EQ(model.group->CurrentLevel(), 2);
    // The root's object destroyed: measured from the group's own transform again.
    engine::Object::Destroy(model.partA->gameObject());
    Step(2);
    EXPECT_EQ(model.group->LodRoot(), nullptr);
    EXPECT_FLOAT_EQ(model.group->RawDistance(), 15.f);
}

// The camera stays put while the measured transform changes in every way a cache could miss; each
// step runs a frame and reads the distance measured in it.
TEST_F(LodSwitching, EveryChangeOfTheMeasuredTransformIsSeen) {
    At(15);
    auto* holder = engine::GameObject::Create("Holder")->transform();
    auto* elsewhere = engine::GameObject::Create("Elsewhere")->transform();
    elsewhere->setPosition({0, 0, -20});
    struct Case {
        const char* change;
        std::function<void()> apply;
        float distance;
    };
    // The cases build on each other, so their order matters. World z of the group runs -30, then
    // -30 + 5 = -25 under the holder, -35 with the holder at -5, -55 once the holder hangs under z
    // -20, and -45 after the grandparent moves by 10. The camera at 15 turns these into 45, 40,
    // 50, 70 and 60.
    const std::vector<Case> cases = {
        {"own move",
         [&] {
             model.group->transform()->setPosition({0, 0, -30});
         },
         45},
        {"another transform moved",
         [&] {
             holder->setPosition({0, 0, 5});
         },
         45},
        {"reparented", [&] { model.group->transform()->SetParent(holder, false); }, 40},
        {"parent moved",
         [&] {
             holder->setPosition({0, 0, -5});
         },
         50},
        {"parent reparented", [&] { holder->SetParent(elsewhere, false); }, 70},
        {"grandparent moved",
         [&] {
             elsewhere->Translate({0, 0, 10});
         },
         60},
        {"own transform replaced in place, then moved",
         [&] {
             // The new component takes the place of the group's transform, so transform() is
             // fetched again on the next line and not held in a variable. The parents sum to -15,
             // so local z 3 gives -12 and a distance of 27.
             model.group->gameObject()->AddComponent<engine::RectTransform>();
             model.group->transform()->setLocalPosition({0, 0, 3});
         },
         27},
        {"a part moved",
         [&] {
             model.partA->transform()->setLocalPosition({0, 0, -10});
         },
         27},
        {"the part made the root", [&] { model.group->SetLodRoot(model.partA->transform()); }, 37},
        {"the root moved",
         [&] {
             model.partA->transform()->setLocalPosition({0, 0, -20});
         },
         47},
        {"the group moved with its root",
         [&] {
             model.group->transform()->setLocalPosition({0, 0, 13});
         },
         37},
        {"the root cleared", [&] { model.group->SetLodRoot(nullptr); }, 17},
        {"another root",
         [&] {
             // With the group at local 13 its world z is -2; the part at local -4 is then at -6,
             // hence 21, and 17 again when the root is gone.
             model.partB->transform()->setLocalPosition({0, 0, -4});
             model.group->SetLodRoot(model.partB->transform());
         },
         21},
        {"the root destroyed", [&] { engine::Object::Destroy(model.partB->gameObject()); }, 17},
    };
    for (const Case& c : cases) {
        c.apply();
        Step(2);
        EXPECT_FLOAT_EQ(model.group->RawDistance(), c.distance) << c.change;
    }
}

// While nothing moves, the distance still follows a change of camera, of the multiplier, of the
// switch, and a frame without a camera.
TEST_F(LodSwitching, TheDistanceFollowsCameraAndSettingsWhileNothingMoves) {
    auto* other = MakeCamera("Other", {0, 0, 45});
    At(15);
    ASSERT_EQ(model.group->CurrentLevel(), 1);
    struct Case {
        const char* change;
        std::function<void()> apply;
        float raw, scaled;
        int level;
    };
    // The changes add up. 45 x 0.5 = 22.5 is level 2, and the first camera's 15 x 0.5 = 7.5 is
    // level 0. With no camera both distances are 0, but switching off leaves 15 and 30 as last
    // measured and forces just the level.
    const std::vector<Case> cases = {
        {"another camera", [&] { model.group->givenCamera = other; }, 45, 45, 3},
        {"the multiplier", [&] { LodSettings::DistanceMultiplier = 0.5f; }, 45, 22.5f, 2},
        {"no camera", [&] { model.group->givenCamera = nullptr; }, 0, 0, 0},
        {"the camera back", [&] { model.group->givenCamera = other; }, 45, 22.5f, 2},
        {"the first camera", [&] { model.group->givenCamera = camera; }, 15, 7.5f, 0},
        {"a larger multiplier", [&] { LodSettings::DistanceMultiplier = 2.f; }, 15, 30, 2},
        {"switching off", [&] { LodSettings::Enabled = false; }, 15, 30, 0},
        {"switching on", [&] { LodSettings::Enabled = true; }, 15, 30, 2},
    };
    for (const Case& c : cases) {
        c.apply();
        Step();
        EXPECT_FLOAT_EQ(model.group->RawDistance(), c.raw) << c.change;
        EXPECT_FLOAT_EQ(model.group->ScaledDistance(), c.scaled) << c.change;
        EXPECT_EQ(model.group->CurrentLevel(), c.level) << c.change;
    }
}

// After a move a run fetches ahead the memory of the groups stepped after each one: groups
// destroyed among them are passed over, and the others go on switching.
TEST_F(LodSwitching, GroupsSwitchOnWhenGroupsRegisteredAfterThemAreDestroyed) {
    std::vector<Model> models;
    for (int i = 0; i < 24; ++i) {
        models.push_back(MakeModel("Crowd " + std::to_string(i), {}, camera));
        models.back().group->levelDistances = model.group->levelDistances;
    }
    Step(); // started and registered, in order
    for (Model& m : models) m.group->GenerateLods();
    ASSERT_TRUE(StepUntil([&] {
        return std::all_of(models.begin(), models.end(), [](const Model& m) { return m.group->HasEntries(); });
    }));
    // The gaps are of three kinds: a single group, two neighbours, and the last one.
    for (int i : {9, 17, 18, 23}) engine::Object::Destroy(models[static_cast<size_t>(i)].group->gameObject());
    for (float d : {15.f, 45.f, 5.f}) {
        At(d);
        for (size_t i = 0; i < models.size(); ++i) {
            // These groups are destroyed, so their pointers in models must not be followed.
            if (i == 9 || i == 17 || i == 18 || i == 23) continue;
            EXPECT_FLOAT_EQ(models[i].group->RawDistance(), d) << i;
        }
    }
    EXPECT_EQ(model.group->CurrentLevel(), 0);
}

// Groups in one run under a cached main camera: each frame's change reaches exactly the groups it
// concerns, whether made to a group's settings (kept beside the group) or to the camera and switches
// every group shares.
TEST_F(LodSwitching, ChangesBetweenFramesReachEveryGroupOfARunThatTheyConcern) {
    auto* main = MakeCamera("Main", {0, 0, 15});
    main->gameObject()->setTag("MainCamera");
    std::vector<Model> crowd;
    for (int i = 0; i < 6; ++i) {
        crowd.push_back(MakeModel("Crowd " + std::to_string(i)));
        crowd.back().group->cameraMode = LodCameraMode::MainCamera;
        crowd.back().group->levelDistances = model.group->levelDistances;
    }
    Step();
    for (Model& m : crowd) Generate(m.group);
    auto* far = MakeCamera("Far", {0, 0, 45});
    auto* other = MakeCamera("Other", {0, 0, 25});
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<float> raw;
        std::vector<int> level; // 9: culled
    };
    // Each case adds to the ones before. The frozen group keeps the 15 it last measured when the
    // main camera goes off, while the rest on that camera move to 25. Group 5 went over to a given
    // camera before that and so still caches the first main one, which gives 15 when it returns.
    // At 0.96 the scaled 25 is 24: culled for group 3, level 2 for groups 0 and 4. At 0.5 it is
    // 12.5, below the cull distance of 24, so group 3 comes back at level 1.
    const std::vector<Case> cases = {
        {"the first frame", [] {}, {15, 15, 15, 15, 15, 15}, {1, 1, 1, 1, 1, 1}},
        {"nothing", [] {}, {15, 15, 15, 15, 15, 15}, {1, 1, 1, 1, 1, 1}},
        {"one frozen", [&] { crowd[1].group->setFrozen(true); }, {15, 15, 15, 15, 15, 15}, {1, 0, 1, 1, 1, 1}},
        {"one given a camera",
         [&] {
             crowd[2].group->givenCamera = far;
             crowd[2].group->cameraMode = LodCameraMode::GivenCamera;
         },
         {15, 15, 45, 15, 15, 15},
         {1, 0, 3, 1, 1, 1}},
        {"the last given the camera that is made main next",
         [&] {
             crowd[5].group->givenCamera = other;
             crowd[5].group->cameraMode = LodCameraMode::GivenCamera;
         },
         {15, 15, 45, 15, 15, 25},
         {1, 0, 3, 1, 1, 2}},
        {"the main camera off",
         [&] {
             other->gameObject()->setTag("MainCamera");
             main->gameObject()->SetActive(false);
         },
         {25, 15, 45, 25, 25, 25},
         {2, 0, 3, 2, 2, 2}},
        {"the first main camera on again",
         [&] { main->gameObject()->SetActive(true); },
         {25, 15, 45, 25, 25, 25},
         {2, 0, 3, 2, 2, 2}},
        // The others keep the camera they cache; the last one's own cached camera is usable again.
        {"the last back on the main camera",
         [&] { crowd[5].group->cameraMode = LodCameraMode::MainCamera; },
         {25, 15, 45, 25, 25, 15},
         {2, 0, 3, 2, 2, 1}},
        {"one to cull nearer, then the multiplier",
         [&] {
             // A new cull distance is seen once the measured distance changes, and the multiplier
             // provides that change in the same frame.
             crowd[3].group->cullDistance = 24.f;
             LodSettings::DistanceMultiplier = 0.96f;
         },
         {25, 15, 45, 25, 25, 15},
         {2, 0, 3, 9, 2, 1}},
        {"a smaller multiplier",
         [] { LodSettings::DistanceMultiplier = 0.5f; },
         {25, 15, 45, 25, 25, 15},
         {1, 0, 2, 1, 1, 0}},
        {"switching off", [] { LodSettings::Enabled = false; }, {25, 15, 45, 25, 25, 15}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        c.apply();
        Step();
        for (size_t i = 0; i < crowd.size(); ++i) {
            RuntimeLodGroup* g = crowd[i].group;
            EXPECT_FLOAT_EQ(g->RawDistance(), c.raw[i]) << c.change << ", group " << i;
            // Folds culled into the level number, because CurrentLevel would report the last level
            // for a culled group.
            EXPECT_EQ(g->IsCulled() ? LodCulledLevel : g->CurrentLevel(), c.level[i]) << c.change << ", group " << i;
        }
    }
}

// A group of a type with members of its own lives apart from the others, and a group made where
// one was destroyed starts from its own settings.
class WideLodGroup : public RuntimeLodGroup {
public:
    // These 64 floats make the object larger than a plain RuntimeLodGroup, which is the difference
    // in size the test below needs.
    std::array<float, 64> extra{};
};

TEST_F(LodSwitching, GroupsOfAnotherSizeOrInAFreedPlaceKeepTheirOwnSettings) {
    auto reused = MakeModel("Reused", {}, camera);
    reused.group->setFrozen(true);
    reused.group->cullDistance = 500.f;
    reused.group->cullMode = LodCullMode::None;
    // Destroyed at once and not at the end of the frame, so the next AddComponent can land in the
    // freed place. The settings changed above differ from the defaults, which makes any left over
    // visible.
    engine::Object::DestroyImmediate(reused.group);
    reused.group = reused.partA->transform()->parent()->gameObject()->AddComponent<RuntimeLodGroup>();
    EXPECT_FALSE(reused.group->Frozen());
    EXPECT_EQ(reused.group->cullDistance, 270.f);
    EXPECT_EQ(reused.group->cullMode, LodCullMode::RemoveMesh);
    EXPECT_EQ(reused.group->cameraMode, LodCameraMode::ReferenceCamera);
    EXPECT_FALSE(reused.group->HasEntries());

    auto wide = MakeModel("Wide", {}, camera);
    engine::Object::DestroyImmediate(wide.group);
    auto* wideGroup = wide.partA->transform()->parent()->gameObject()->AddComponent<WideLodGroup>();
    wide.group = wideGroup;
    for (RuntimeLodGroup* g : {reused.group, wide.group}) {
        g->cameraMode = LodCameraMode::GivenCamera;
        g->givenCamera = camera;
        g->levelDistances = model.group->levelDistances;
    }
    Step();
    Generate(reused.group);
    Generate(wide.group);
    // Writes over the whole extra block after generation; a level or setting that shared this
    // memory would show damage in the checks below.
    wideGroup->extra.fill(-1.f);
    At(15);
    for (RuntimeLodGroup* g : {model.group, reused.group, wide.group}) EXPECT_EQ(g->CurrentLevel(), 1);
    wide.group->cullDistance = 12.f; // seen at the next change of distance
    At(16);
    // 16 is past 12 but far below 270, so culling here must stay with the group it was set on.
    EXPECT_TRUE(wide.group->IsCulled());
    EXPECT_FALSE(reused.group->IsCulled());
    EXPECT_FALSE(model.group->IsCulled());
    EXPECT_EQ(reused.group->cullDistance, 270.f);
    engine::Object::Destroy(wide.group->gameObject());
    At(45);
    EXPECT_EQ(reused.group->CurrentLevel(), 3);
}

} // namespace
} // namespace lh::test
