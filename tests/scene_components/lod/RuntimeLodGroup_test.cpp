// Level-of-detail generation: the settings check, gathering, the simplification each level gets,
// the frames it takes, removal, baking into LODGroups and the renderer links.
#include <cmath>

#include "platform/object/Resources.h"
#include "platform/render/LODGroup.h"
#include "platform/render/QuadricMeshSimplifier.h"
#include "platform/runtime/GC.h"
#include "scene_components/lod/LodRendererLink.h"
#include "scene_components/lod/LodSettings.h"
#include "tests/scene_components/lod/LodFixture.h"

namespace lh::test {
namespace {

using engine::LogType;

// Checks level generation from settings to clean-up by reading three records: the simplifier's
// list of runs, the group's entries and the links placed on the renderers. GenerateLods checks and
// gathers at once, then in play mode works through the renderers over many frames, and the entries
// appear only when all are done. A group with entries refuses to generate again, so tests call
// RemoveLods before a second round. Skinned renderers come first, which makes entry 0 the body and
// entry 1 Part A. Destroyed components and links go at the end of the frame, hence the steps
// before checks for their absence.
class LodGeneration : public LodTest {
protected:
    void SetUp() override {
        LodTest::SetUp();
        camera = MakeCamera("Camera");
    }
    engine::Camera* camera = nullptr;
};

// Each row gives settings and what ValidateSettings must make of them. Qualities have to fall and
// distances have to rise by at least 1 from level to level, and the cull distance has to lie
// beyond the last level in use.
TEST_F(LodGeneration, TheSettingsCheckMendsQualitiesDistancesAndTheCullDistance) {
    struct Case {
        const char* what;
        int levelCount;
        std::array<float, 4> qualities, distances;
        float cull;
        std::array<float, 4> wantQualities, wantDistances;
        float wantCull;
        int wantLevelCount;
    } cases[] = {
        {"falling order restored",
         3,
         {100, 120, 40, 30},
         {10, 30, 20, 20},
         270,
         {100, 99, 40, 30},
         {10, 18, 19, 20},
         270,
         3},
        {"a quality of 1 under 1 keeps its neighbour's",
         2,
         {1, 5, 5, 5},
         {10, 30, 40, 50},
         270,
         {1, 1, 1, 5},
         {10, 30, 40, 50},
         270,
         2},
        {"cull distance at the last level",
         2,
         {100, 50, 25, 10},
         {10, 20, 40, 60},
         40,
         {100, 50, 25, 10},
         {10, 20, 40, 60},
         50,
         2},
        {"cull distance below the last level",
         3,
         {100, 50, 25, 10},
         {10, 20, 40, 300},
         270,
         {100, 50, 25, 10},
         {10, 20, 40, 300},
         310,
         3},
        {"distances raised to the minimums",
         3,
         {100, 50, 25, 10},
         {0, 0, 0, 0},
         270,
         {100, 50, 25, 10},
         {1, 2, 3, 4},
         270,
         3},
        {"twelve levels clamped to eight",
         12,
         {100, 50, 25, 10},
         {10, 20, 40, 60},
         270,
         {100, 50, 25, 10},
         {10, 20, 40, 60},
         270,
         8},
    };
    for (const Case& c : cases) {
        auto* g = engine::GameObject::Create(c.what)->AddComponent<RuntimeLodGroup>();
        g->levelCount = c.levelCount;
        for (size_t i = 0; i < 4; ++i) {
            g->levelQualities[i] = c.qualities[i];
            g->levelDistances[i] = c.distances[i];
        }
        // Fills the remaining distances with 104 to 108. They rise and stay under 270, so the row
        // that ends with eight levels needs no mending of order or cull distance.
        for (size_t i = 4; i < 9; ++i) g->levelDistances[i] = 100.f + static_cast<float>(i);
        g->cullDistance = c.cull;
        g->ValidateSettings(true);
        // In the row with quality 1 and two levels, index 3 keeps its 5: only entries up to the
        // level count are mended. In the cull rows the last distance in use decides, so 40 gives
        // 50 and 300 gives 310.
        EXPECT_EQ(g->levelCount, c.wantLevelCount) << c.what;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(g->levelQualities[i], c.wantQualities[i]) << c.what << " quality " << i;
            EXPECT_EQ(g->levelDistances[i], c.wantDistances[i]) << c.what << " distance " << i;
        }
        EXPECT_EQ(g->cullDistance, c.wantCull) << c.what;
    }
    // Without fixOrder only the minimums and the cull distance change.
    auto* g = engine::GameObject::Create("Unordered")->AddComponent<RuntimeLodGroup>();
    // Quality 120 and distance 30 break the order and must survive, while 0.5 lies under the
    // minimum of its position and is raised even so.
    g->levelQualities = {100, 120, 40};
    g->levelDistances = {10, 30, 20, 0.5f};
    g->ValidateSettings(false);
    EXPECT_EQ(g->levelQualities[1], 120.f);
    EXPECT_EQ(g->levelDistances[1], 30.f);
    EXPECT_EQ(g->levelDistances[3], RuntimeLodGroup::MinimumDistances[3]);
}

TEST_F(LodGeneration, APresetScalesTheQualityAndTurnsSmartLinkingOff) {
    struct Case {
        int preset;
        float factor;
        double aggressiveness;
    } cases[] = {{0, 1.f, 7.0}, {1, 0.8f, 8.5}, {2, 0.6f, 10.0}, {3, 0.4f, 12.0}, {4, 0.2f, 14.0}, {7, 0.00001f, 0.0}};
    for (const Case& c : cases) {
        engine::Runtime::Reset(); // a fresh run list per case
        // Made after the reset with a camera of its own, because the fixture's camera dates from
        // before it.
        auto m = MakeModel("Preset " + std::to_string(c.preset), {}, MakeCamera("Camera"));
        m.group->simplificationPreset = c.preset;
        m.group->levelCount = 1;
        m.group->levelQualities[1] = 50.f;
        Generate(m.group);
        const auto& runs = engine::QuadricMeshSimplifier::Runs();
        ASSERT_EQ(runs.size(), 3u) << c.preset; // one level of three renderers
        for (const auto& run : runs) {
            // Written in this order because the comparison is exact and floating-point results
            // depend on the order of operations. Preset 2 gives 50 / 100 * 0.6 = 0.3.
            EXPECT_EQ(run.quality, 50.f / 100.f * c.factor) << c.preset;
            EXPECT_EQ(run.options.aggressiveness, c.aggressiveness) << c.preset;
            EXPECT_EQ(run.options.enableSmartLink, c.preset == 0) << c.preset;
            EXPECT_FALSE(run.options.preserveBorderEdges || run.options.preserveUVSeamEdges ||
                         run.options.preserveUVFoldoverEdges || run.options.preserveSurfaceCurvature);
            // denorm_min is the smallest positive double, far below the machine epsilon: above
            // zero, but in practice only coinciding vertices are that close.
            EXPECT_EQ(run.options.vertexLinkDistance, std::numeric_limits<double>::denorm_min());
            EXPECT_EQ(run.options.maxIterationCount, 100);
            EXPECT_FALSE(run.options.manualUVComponentCount);
        }
        // The result shows in the group's own field too, not just in the options handed to the
        // simplifier, so it outlasts this generation.
        EXPECT_EQ(m.group->smartLink, c.preset == 0);
        // The bound takes the mesh as two equal halves and rounds each up. With 32 source
        // triangles, 0.3 * 32 / 2 = 4.8 becomes 5 per half, so 10 are allowed where 9.6 would be
        // exact.
        if (c.preset == 2) {
            // 30 % of the triangles, per sub-mesh.
            for (const auto& run : runs)
                EXPECT_LE(run.resultTriangles, 2 * static_cast<int>(std::ceil(0.3f * run.sourceTriangles / 2)));
        }
    }
}

TEST_F(LodGeneration, ChildrenModeSkipsItsOwnObjectNestedGroupsExcludedObjectsAndEmptyFilters) {
    auto m = MakeModel("Model", {}, camera);
    auto* root = m.group->gameObject();
    // The root gets a complete mesh and renderer, so being the group's own object is the only
    // ground for leaving it out.
    root->AddComponent<engine::MeshFilter>()->setSharedMesh(MakeGridMesh(2));
    root->AddComponent<engine::MeshRenderer>();
    auto* nested = engine::GameObject::Create("Nested", root->transform());
    // The nested group takes charge of its own object. Its mesh is usable, so only the group
    // component explains why it is skipped.
    nested->AddComponent<RuntimeLodGroup>();
    nested->AddComponent<engine::MeshFilter>()->setSharedMesh(MakeGridMesh(2));
    auto* empty = engine::GameObject::Create("Empty", root->transform());
    // A filter that never gets a mesh has nothing to simplify and must not yield an entry.
    empty->AddComponent<engine::MeshFilter>();
    auto* hidden = AddStaticPart(root->transform(), "Hidden", MakeGridMesh(2), m.material);
    hidden->gameObject()->SetActive(false);
    // Part B is excluded by its object, not by its renderer.
    m.group->excludedObjects = {m.partB->gameObject()};

    Generate(m.group);
    std::vector<std::string> names;
    for (const LodEntry& e : m.group->Entries()) names.push_back(e.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "Part A"})); // skinned first
    // No link may be left on skipped objects either, since a link marks a renderer as belonging to
    // this group.
    EXPECT_EQ(root->GetComponent<LodRendererLink>(), nullptr);
    EXPECT_EQ(nested->GetComponent<LodRendererLink>(), nullptr);

    // Inactive renderers join on request.
    m.group->RemoveLods(false, false);
    // Only the hidden part joins. Part B stays excluded, and the root, the nested group and the
    // empty filter stay out, which makes three entries with the newcomer last.
    m.group->includeInactive = true;
    Generate(m.group);
    EXPECT_EQ(m.group->Entries().size(), 3u);
    EXPECT_EQ(m.group->Entries().back().gameObject->name(), "Hidden");
}

TEST_F(LodGeneration, SelfModeTakesOnlyItsOwnRendererAndNeedsAMesh) {
    auto* go = engine::GameObject::Create("Rock");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    // The child has a usable mesh, so it would show up in the entries if this mode looked below
    // its own object.
    AddStaticPart(go->transform(), "Child", MakeGridMesh(2), NewMaterial("m"));
    auto* g = go->AddComponent<RuntimeLodGroup>();
    g->gatherMode = LodGatherMode::Self;
    g->cameraMode = LodCameraMode::GivenCamera;
    g->givenCamera = camera;

    // A filter without a mesh is nothing to simplify.
    g->GenerateLods();
    EXPECT_FALSE(g->HasEntries());
    // Checked right after the call: with nothing gathered no routine is left running, and the
    // refusal that guards a running generation cannot block the next attempt.
    EXPECT_FALSE(g->Generating());
    EXPECT_TRUE(log.Contains(LogType::Log, RuntimeLodGroup::NothingToSimplifySuffix));
    EXPECT_TRUE(engine::QuadricMeshSimplifier::Runs().empty());

    // The same group can try again once there is a mesh; the failed attempt leaves nothing that
    // has to be removed first.
    filter->setSharedMesh(MakeGridMesh(4));
    Generate(g);
    ASSERT_EQ(g->Entries().size(), 1u);
    EXPECT_EQ(g->Entries()[0].gameObject.get(), go);
    EXPECT_NE(go->GetComponent<LodRendererLink>(), nullptr);

    // Any other mode gathers nothing.
    g->RemoveLods(false, false);
    g->gatherMode = static_cast<LodGatherMode>(5);
    g->GenerateLods();
    EXPECT_FALSE(g->HasEntries());
}

TEST_F(LodGeneration, EachLevelIsSimplifiedFromTheFullMeshOverTwoFramesPerLevelAndRenderer) {
    auto m = MakeModel("Model", {}, camera);
    int generated = 0;
    m.group->onGenerated.AddListener([&] { ++generated; });
    // Decided when the levels are made, so it has to be set before generation; changing it later
    // needs a removal and a new run, as at the end of this test.
    m.group->keepBindPoses = true;
    m.group->levelQualities = {100, 60, 30, 10};
    m.group->GenerateLods();
    EXPECT_TRUE(m.group->Generating());
    int frames = 0;
    // The bound of 100 frames makes a routine that never finishes fail the count below instead of
    // hanging the test.
    while (!m.group->HasEntries() && frames < 100) {
        Step();
        ++frames;
    }
    // Three renderers with three levels at two frames each make 18. The entries appear all at once
    // on the last of these frames, never in part.
    EXPECT_EQ(frames, 2 * 3 * 3); // 2 * renderers * levels
    EXPECT_EQ(generated, 1);
    EXPECT_FALSE(m.group->Generating());
    EXPECT_TRUE(log.Contains(LogType::Log, RuntimeLodGroup::GeneratedSuffix));

    const auto& runs = engine::QuadricMeshSimplifier::Runs();
    ASSERT_EQ(runs.size(), 9u);
    // Body first (skinned), each level from the full mesh's triangles.
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(runs[static_cast<size_t>(level)].sourceTriangles, TriangleCount(*m.bodyMesh)) << level;
    const LodEntry& body = m.group->Entries()[0];
    // Slot 0 holds the original mesh itself, not a copy, which is what lets removal put it back.
    EXPECT_EQ(body.levelMeshes[0], m.bodyMesh);
    for (size_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(body.levelMeshes[i]) << i;
        EXPECT_LT(TriangleCount(*body.levelMeshes[i]), TriangleCount(*body.levelMeshes[i - 1])) << i;
        EXPECT_EQ(body.levelMeshes[i]->bindposes().size(), 2u); // kept from the source
        EXPECT_EQ(body.materialSets[i].materials, std::vector{m.material});
    }
    // Three levels fill slots 1 to 3, and the slots after them stay empty.
    EXPECT_FALSE(body.levelMeshes[4]);
    EXPECT_EQ(m.group->Entries()[1].levelMeshes[0], m.meshA);

    // Without keepBindPoses the levels carry none.
    m.group->RemoveLods(false, false);
    m.group->keepBindPoses = false;
    Generate(m.group);
    EXPECT_TRUE(m.group->Entries()[0].levelMeshes[1]->bindposes().empty());
}

TEST_F(LodGeneration, ASecondGenerateIsRefusedWhileRunningAndOnceGenerated) {
    auto m = MakeModel("Model", {}, camera);
    m.group->GenerateLods();
    // Three of the 18 frames, so the second call arrives while the first routine is at work.
    Step(3);
    m.group->GenerateLods();
    EXPECT_TRUE(log.Contains(LogType::Error, RuntimeLodGroup::GeneratingSuffix));
    ASSERT_TRUE(StepUntil([&] { return m.group->HasEntries(); }));
    // More than twice the length of a full generation, so a second routine started by mistake
    // would have finished and shown up as extra runs or doubled links.
    Step(40);
    EXPECT_EQ(engine::QuadricMeshSimplifier::Runs().size(), 9u);
    EXPECT_EQ(m.partA->gameObject()->GetComponents<LodRendererLink>().size(), 1u);
    EXPECT_EQ(m.group->Entries().size(), 3u);

    // Refused for another reason this time: nothing is running, but the entries exist. Again 40
    // frames pass, to show that no new run begins.
    m.group->GenerateLods();
    EXPECT_TRUE(log.Contains(LogType::Error, RuntimeLodGroup::AlreadyGeneratedSuffix));
    Step(40);
    EXPECT_EQ(engine::QuadricMeshSimplifier::Runs().size(), 9u);
}

TEST_F(LodGeneration, AStoppedGenerationLeavesNoLinksAndARendererDestroyedMeanwhileIsDropped) {
    auto m = MakeModel("Model", {}, camera);
    m.group->GenerateLods();
    // Each renderer takes 2 * 3 = 6 frames, so 8 frames finish the body and stop two frames into
    // Part A.
    Step(8); // into the second renderer
    EXPECT_NE(m.body->gameObject()->GetComponent<LodRendererLink>(), nullptr);
    // Disabling ends the routine, and enabling again does not resume it. The links already placed
    // must go, or the next generation would find stale ones.
    m.group->gameObject()->SetActive(false); // stops the routine for good
    Step();
    m.group->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(m.group->Generating());
    EXPECT_EQ(m.body->gameObject()->GetComponent<LodRendererLink>(), nullptr);
    EXPECT_EQ(m.partA->gameObject()->GetComponent<LodRendererLink>(), nullptr);

    m.group->GenerateLods();
    Step(8);
    // Part A is the renderer being worked on at this point, so the routine must notice that it
    // vanished between two frames.
    engine::Object::Destroy(m.partA->gameObject());
    ASSERT_TRUE(StepUntil([&] { return m.group->HasEntries(); }));
    ASSERT_EQ(m.group->Entries().size(), 2u);
    EXPECT_EQ(m.group->Entries()[1].gameObject->name(), "Part B");
    // Part B moves up from index 2 to 1, and its link has to carry the new index. A stale one
    // would make the link read past the two entries.
    EXPECT_EQ(m.group->GetLinks()[1]->entryIndex, 1);
    EXPECT_EQ(m.group->GetLinks()[1]->GetLevelMesh(0), m.meshB);

    // One whose model is destroyed ends with it; another whose group alone goes drops its links.
    auto other = MakeModel("Other", {}, camera);
    other.group->GenerateLods();
    Step(3);
    // There is nothing to check on a model that is gone; what matters is that the following steps
    // run without touching it.
    engine::Object::Destroy(other.group->gameObject());
    Step(2);
    auto third = MakeModel("Third", {}, camera);
    third.group->GenerateLods();
    Step(3);
    // Only the component goes here and the renderers live on, so the links it had already placed
    // must be cleared from them.
    engine::Object::Destroy(third.group);
    Step(2);
    EXPECT_EQ(third.body->gameObject()->GetComponent<LodRendererLink>(), nullptr);

    // One still running when the runtime resets ends with it.
    m.group->RemoveLods(false, false);
    m.group->GenerateLods();
    Step(3);
    // Everything made so far ends with the reset, so nothing of the models is used after it; the
    // last steps only have to run through.
    engine::Runtime::Reset();
    Step(3);
}

TEST_F(LodGeneration, OutsidePlayModeGenerationRunsAtOnceAndRaisesNothing) {
    // Switched before the model is made, so that its group comes up outside play mode and never
    // joins the list of groups.
    engine::Application::SetEditorNotPlaying(true);
    auto m = MakeModel("Model", {}, camera);
    int events = 0;
    m.group->onGenerated.AddListener([&] { ++events; });
    m.group->onRemoved.AddListener([&] { ++events; });
    m.group->GenerateLods();
    // No step has run: without play mode there are no frames to spread the work over, so it is
    // finished when the call returns.
    EXPECT_TRUE(m.group->HasEntries());
    m.group->RemoveLods(false, false);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(m.group->GetAllGroups().empty());
    EXPECT_TRUE(log.Contains(LogType::Error, RuntimeLodGroup::NotPlayingError));
    // The setting is global and would carry over into later tests. The checks above are of the
    // EXPECT kind, which do not leave the test on failure, so this line is still reached.
    engine::Application::SetEditorNotPlaying(false);
}

TEST_F(LodGeneration, RemovingRestoresMeshesAndMaterialsAndDestroysTheLinks) {
    auto m = MakeModel("Model", {}, camera);
    // Must be on before generation, because links refuse materials per level while it is off.
    m.group->perLevelMaterials = true;
    int removed = 0;
    m.group->onRemoved.AddListener([&] { ++removed; });
    Generate(m.group);
    auto far = NewMaterial("far");
    auto* linkA = m.partA->gameObject()->GetComponent<LodRendererLink>();
    // Gives Part A a material that only level 2 shows, so removal has both a mesh and a material
    // to put back.
    linkA->SetLevelMaterials(2, {far});
    camera->transform()->setPosition({0, 0, 70}); // level 2
    Step();
    EXPECT_EQ(m.partA->GetComponent<engine::MeshRenderer>()->sharedMaterials(), std::vector{far});
    EXPECT_NE(m.partA->sharedMesh(), m.meshA);

    // With both flags true, one garbage collection and one unloading of unused assets are counted.
    // Meshes and materials are back when the call returns; no frame is needed.
    m.group->RemoveLods(true, true);
    EXPECT_EQ(m.partA->sharedMesh(), m.meshA);
    EXPECT_EQ(m.partB->sharedMesh(), m.meshB);
    EXPECT_EQ(m.body->sharedMesh, m.bodyMesh);
    EXPECT_EQ(m.partA->GetComponent<engine::MeshRenderer>()->sharedMaterials(), std::vector{m.material});
    EXPECT_FALSE(m.group->HasEntries());
    // -1 stands for no distance and no level in both values, so the old state cannot be taken for
    // a current one.
    EXPECT_EQ(m.group->LastDistance(), -1.f);
    EXPECT_EQ(m.group->CurrentLevel(), -1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(engine::GC::CollectionCount(), 1);
    EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 1);
    // The links are destroyed at the end of the frame and would still be found without this step.
    Step();
    EXPECT_EQ(m.partA->gameObject()->GetComponent<LodRendererLink>(), nullptr);
    EXPECT_EQ(m.body->gameObject()->GetComponent<LodRendererLink>(), nullptr);

    // A second removal finds no entries: it warns and does not raise the event, so the count stays
    // at 1.
    m.group->RemoveLods(false, false);
    EXPECT_TRUE(log.Contains(LogType::Warning, RuntimeLodGroup::NothingToRemoveSuffix));
    EXPECT_EQ(removed, 1);
}

TEST_F(LodGeneration, RemovingWhileCulledByForceOffTurnsRenderingBackOn) {
    auto m = MakeModel("Model", {}, camera);
    m.group->cullMode = LodCullMode::ForceRenderingOff;
    Generate(m.group);
    camera->transform()->setPosition({0, 0, 500});
    Step();
    ASSERT_TRUE(m.group->IsCulled());
    // The flag sits on the renderer and not on the group, so it would outlast the levels. If
    // removal did not clear it, the model would stay invisible with nothing left to show it again.
    EXPECT_TRUE(m.body->forceRenderingOff);
    m.group->RemoveLods(false, false);
    EXPECT_FALSE(m.body->forceRenderingOff);
    EXPECT_FALSE(m.partA->GetComponent<engine::MeshRenderer>()->forceRenderingOff);
}

TEST_F(LodGeneration, BakingMakesLodGroupsWithOneChildPerLevelAndRemovesTheComponent) {
    auto m = MakeModel("Model", {}, camera);
    // Unusual values for shadows, root bone and motion vectors, so that finding them on the baked
    // children proves they were copied and are not defaults.
    m.body->shadowCastingMode = engine::ShadowCastingMode::TwoSided;
    m.body->rootBone = m.body->transform();
    m.partA->GetComponent<engine::MeshRenderer>()->motionVectorGenerationMode =
        engine::MotionVectorGenerationMode::ForceNoMotion;
    Generate(m.group);
    // A copy, because baking removes the component that owns the entries, and the baked meshes are
    // compared with them afterwards.
    const std::vector<LodEntry> entries = m.group->Entries();
    m.group->LodGroupAssembler();

    auto* lods = m.body->gameObject()->GetComponent<engine::LODGroup>();
    ASSERT_NE(lods, nullptr);
    EXPECT_EQ(lods->fadeMode, engine::LODFadeMode::CrossFade);
    EXPECT_TRUE(lods->animateCrossFading);
    // The full mesh plus three levels. The heights are shares of the screen height and have to
    // fall from one LOD to the next.
    ASSERT_EQ(lods->lodCount(), 4);
    const float heights[] = {0.7f, 0.203f, 0.106f, 0.009f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(lods->GetLODs()[static_cast<size_t>(i)].screenRelativeTransitionHeight, heights[i], 1e-6f);
    // LOD 0 reuses the original renderer, so children exist only for levels 1 to 3.
    EXPECT_EQ(lods->GetLODs()[0].renderers[0].get(), m.body);
    auto* level2 = m.body->transform()->Find("LOD 2");
    ASSERT_NE(level2, nullptr);
    auto* baked = level2->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->sharedMesh, entries[0].levelMeshes[2]);
    EXPECT_EQ(baked->rootBone.get(), m.body->transform());
    EXPECT_EQ(baked->shadowCastingMode, engine::ShadowCastingMode::TwoSided);
    // The child sits exactly on its parent, so that changing LOD does not shift the model.
    EXPECT_EQ(level2->localPosition(), engine::Vector3::zero());

    auto* staticLevel = m.partA->transform()->Find("LOD 1");
    ASSERT_NE(staticLevel, nullptr);
    EXPECT_EQ(staticLevel->GetComponent<engine::MeshFilter>()->sharedMesh(), entries[1].levelMeshes[1]);
    EXPECT_EQ(staticLevel->GetComponent<engine::MeshRenderer>()->motionVectorGenerationMode,
              engine::MotionVectorGenerationMode::ForceNoMotion);
    EXPECT_EQ(m.partA->gameObject()->GetComponent<engine::LODGroup>()->GetLODs()[1].renderers[0].get(),
              staticLevel->GetComponent<engine::MeshRenderer>());

    // The renderers keep their full meshes; the links and the group go at the end of the frame.
    EXPECT_EQ(m.body->sharedMesh, m.bodyMesh);
    EXPECT_TRUE(log.Contains(LogType::Log, RuntimeLodGroup::BakedSuffix));
    // Reached through Part A because the step below destroys the group; its pointer must not be
    // used after that.
    auto* root = m.partA->transform()->parent()->gameObject();
    Step();
    EXPECT_EQ(root->GetComponent<RuntimeLodGroup>(), nullptr);
    EXPECT_EQ(m.body->gameObject()->GetComponent<LodRendererLink>(), nullptr);
}

TEST_F(LodGeneration, LinksRefuseLevelsOutsideZeroToEightAndShowANewMeshAtOnce) {
    auto m = MakeModel("Model", {}, camera);
    Generate(m.group);
    auto* link = m.partA->gameObject()->GetComponent<LodRendererLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Group(), m.group);
    EXPECT_EQ(link->LevelCount(), 3);
    // A copy taken before the refused writes, so that the comparison after the loop covers every
    // slot of the entry.
    const auto before = m.group->Entries()[1].levelMeshes;
    auto replacement = MakeGridMesh(2, "Replacement");
    for (int level : {9, -1, 100}) {
        // Cleared each time round so that the count of 2 belongs to one level: one error for the
        // read and one for the write.
        log.Clear();
        EXPECT_EQ(link->GetLevelMesh(level), nullptr) << level;
        link->SetLevelMesh(level, replacement);
        EXPECT_EQ(log.Count(LogType::Error), 2) << level;
    }
    EXPECT_EQ(m.group->Entries()[1].levelMeshes, before);

    // Materials per level are off: refused.
    log.Clear();
    // Asking about, reading and writing level materials log two errors between them, and the read
    // gives back an empty list.
    EXPECT_FALSE(link->HasLevelMaterials());
    EXPECT_TRUE(link->GetLevelMaterials(1).empty());
    link->SetLevelMaterials(1, {m.material});
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(LodRendererLink::MaterialsOffError));

    camera->transform()->setPosition({0, 0, 70});
    Step();
    // Asserted, because the rest only makes sense while level 2 is the one on display: a mesh set
    // for the displayed level goes straight to the filter.
    ASSERT_EQ(m.group->CurrentLevel(), 2);
    link->SetLevelMesh(2, replacement);
    EXPECT_EQ(m.partA->sharedMesh(), replacement); // no frame needed
    EXPECT_EQ(link->GetLevelMesh(2), replacement);
}

} // namespace
} // namespace lh::test
