// Materials and renderers, meshes, line renderers and particle systems.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RendererVisibility.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EngineTest;

namespace {

// Tests the parts of the renderers that game code can observe: which materials and meshes are
// shared or copied, when a renderer counts as visible, how bad indices are refused, and how a
// particle system starts, runs out and removes its object. Each test builds its own objects, sets
// them up and advances the engine with Step where a result depends on cameras or time. Refused
// calls are checked twice, by the log the fixture captures and by the state staying as it was.
class RenderersTest : public EngineTest {};

TEST_F(RenderersTest, MaterialIsAnOwnInstanceWhileSharedMaterialIsTheAsset) {
    auto asset = std::make_shared<Material>("Standard");
    asset->setName("Wood");
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->setSharedMaterial(asset);
    b->setSharedMaterial(asset);

    // The first call copies the asset and puts the copy in this renderer's slot, so
    // sharedMaterial() returns the copy from then on. The other renderer keeps the asset.
    auto inst = a->material();
    ASSERT_TRUE(inst);
    EXPECT_NE(inst, asset);
    EXPECT_EQ(inst->name(), "Wood (Instance)");
    EXPECT_EQ(a->material(), inst); // copied once
    EXPECT_EQ(a->sharedMaterial(), inst);
    inst->setColor(Color::green());
    EXPECT_EQ(asset->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial(), asset);
    // The separation holds both ways: a later change to the asset reaches b, which still shares
    // it, but not the copy held by a.
    asset->setColor(Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(a->material()->color(), Color::green());

    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    // An empty slot gives null and a warning; no material is made up for it.
    EXPECT_EQ(c->material(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no material"));
}

TEST_F(RenderersTest, MaterialsListInstancesEverySlot) {
    auto m1 = std::make_shared<Material>("Standard"), m2 = std::make_shared<Material>("Unlit/Color");
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    r->setSharedMaterials({m1, m2});
    // One call copies all slots and stores the copies, so the list and the renderer refer to the
    // same instances.
    auto list = r->materials();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0], m1);
    EXPECT_NE(list[1], m2);
    EXPECT_EQ(r->sharedMaterials()[1], list[1]);
    auto mine = std::make_shared<Material>("Standard");
    // A material set this way already counts as the renderer's own, so the next material() returns
    // it instead of a copy.
    r->setMaterial(mine); // assigning is not copying
    EXPECT_EQ(r->material(), mine);
}

TEST_F(RenderersTest, MaterialPropertiesByNameOrIdAndKeywords) {
    Material m("Standard");
    const int id = Shader::PropertyToID("_EmissionColor");
    // The same name gives the same id each time, so an id can be looked up once and reused.
    EXPECT_EQ(Shader::PropertyToID("_EmissionColor"), id);
    EXPECT_NE(Shader::PropertyToID("_Color"), id);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty(id));
    EXPECT_FALSE(m.HasProperty("_Outline"));
    EXPECT_EQ(m.GetColor(id), Color::black()); // the shader's default
    m.SetColor(id, Color::yellow());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::yellow());
    // Setting a property the shader does not declare adds it to this material, which is why
    // HasProperty changes its answer.
    m.SetFloat("_Outline", 2.f);
    EXPECT_TRUE(m.HasProperty("_Outline"));
    EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Outline")), 2.f);
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.setMainTexture(tex);
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    // The copy has its own keywords, so switching one off in the original leaves it on here, while
    // the texture is shared and not duplicated.
    Material copy(m);
    m.DisableKeyword("_EMISSION");
    EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy.GetTexture("_MainTex"), tex);
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    // An unknown shader name still builds a material, just one whose shader is null, so callers
    // have to check.
    EXPECT_EQ(Material("No/Such").shader(), nullptr);
}

TEST_F(RenderersTest, RendererVisibilityAndWorldBounds) {
    auto* go = GameObject::Create("Box");
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}});
    mesh->setTriangles(std::vector<int>{0, 1, 2});
    go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform()->setPosition({10, 0, 0});
    go->transform()->setLocalScale({2, 1, 1});
    // Bounds are given as centre and size. The mesh spans -1 to 1, so its size is 2 on each axis;
    // the scale doubles x to 4 and the position moves the centre to x = 10.
    EXPECT_EQ(r->bounds(), Bounds({10, 0, 0}, {4, 2, 2}));
    EXPECT_FALSE(r->isVisible()) << "no camera has looked yet";
    auto* eye = GameObject::Create("Eye")->AddComponent<Camera>();
    eye->transform()->setPosition({10, 0, -20});
    // Cameras look during a step, so the new camera makes no difference until this one has run.
    Step();
    EXPECT_TRUE(r->isVisible());
    r->setEnabled(false);
    // Switching the renderer off takes effect at once, without another step.
    EXPECT_FALSE(r->isVisible());
    r->setEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(r->isVisible());
}

// Counts the callbacks: shown and hidden go up on a change of state, frames once for each step in
// which the object is seen.
struct VisibilityLog : MonoBehaviour, VisibilityReceiver {
    int shown = 0, hidden = 0, frames = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
    void OnWillRenderObject() override { ++frames; }
};

TEST_F(RenderersTest, CamerasSeeRenderersInViewOnTheirLayers) {
    auto* eye = GameObject::Create("Eye")->AddComponent<Camera>();
    auto* box = GameObject::Create("Box");
    auto* r = box->AddComponent<MeshRenderer>();
    auto* heard = box->AddComponent<VisibilityLog>();
    RendererVisibility::Watch(*r);
    box->transform()->setPosition({0, 0, 10});
    // Three steps in view are one appearance but three rendered frames.
    Step(3);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(heard->shown, 1);
    EXPECT_EQ(heard->frames, 3);
    struct Case {
        const char* what;
        Vector3 at;
        int layer;
        int mask;
        bool seen;
    };
    // The order matters for the totals below. The box starts visible; the first case hides it, the
    // next three leave it hidden without a further callback, and the last shows it again. That
    // makes two appearances and one disappearance.
    for (const Case& c :
         {Case{"behind the eye", {0, 0, -10}, 0, -1, false}, Case{"far to the side", {50, 0, 10}, 0, -1, false},
          Case{"beyond the far plane", {0, 0, 2000}, 0, -1, false},
          Case{"a layer the mask leaves out", {0, 0, 10}, 5, ~(1 << 5), false},
          Case{"a layer the mask holds", {0, 0, 10}, 5, 1 << 5, true}}) {
        SCOPED_TRACE(c.what);
        box->transform()->setPosition(c.at);
        box->setLayer(c.layer);
        // The mask has one bit per layer and -1 sets them all. In both layer cases the box stands
        // in plain view at z = 10, so the mask alone decides.
        eye->cullingMask = c.mask;
        Step();
        EXPECT_EQ(r->isVisible(), c.seen);
    }
    EXPECT_EQ(heard->shown, 2);
    EXPECT_EQ(heard->hidden, 1);
    // With the only camera off nobody sees the box, which counts as the second disappearance.
    eye->setEnabled(false);
    Step();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(heard->hidden, 2);
}

TEST_F(RenderersTest, MeshSubMeshesAndTheCollapsingSetter) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 5}});
    m.setSubMeshCount(2);
    m.SetTriangles(std::vector<int>{0, 1, 2}, 0);
    m.SetTriangles(std::vector<int>{1, 3, 2}, 1);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{1, 3, 2}));
    // The whole list is the sub-meshes' indices joined in order.
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
    // The corner at (2, 0, 5) is used by no triangle: bounds cover all vertices, not just the
    // drawn ones.
    EXPECT_EQ(m.bounds().max(), Vector3(2, 1, 5));

    // Not a multiple of three, an index past the five vertices, and a negative index. With the
    // sub-mesh number that does not exist below, that makes four errors.
    const std::vector<int> bad[] = {{0, 1}, {0, 1, 9}, {0, -1, 2}};
    for (const auto& b : bad) m.SetTriangles(b, 0);
    m.SetTriangles(std::vector<int>{0, 1, 2}, 2);
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2}));

    // Assigning the joined list puts all six indices into sub-mesh 0, so the split is lost even
    // though the triangles are the same.
    m.setTriangles(m.triangles());
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.GetTriangles(0).size(), 6u);
    m.RecalculateNormals();
    // Edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1). Vertex 0 belongs to one
    // triangle only, so nothing is averaged in.
    EXPECT_EQ(m.normals()[0], Vector3(0, 0, -1)); // clockwise front faces look toward -z here
}

TEST_F(RenderersTest, MeshIndexFormatLimitsTheVertexCount) {
    Mesh m;
    // More than the 65536 vertices that 16-bit indices can address. The whole list is refused, not
    // cut short.
    std::vector<Vector3> many(70000);
    m.setVertices(many);
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "16-bit"));
    m.setIndexFormat(IndexFormat::UInt32);
    m.setVertices(many);
    EXPECT_EQ(m.vertexCount(), 70000);
    // Going back would leave indices that do not fit, so the request is ignored and the format
    // stays.
    m.setIndexFormat(IndexFormat::UInt16);
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
}

TEST_F(RenderersTest, MeshFilterMeshIsACopyOfTheSharedOne) {
    auto shared = std::make_shared<Mesh>("Rock");
    shared->setVertices({{0, 0, 0}});
    auto* f = GameObject::Create("F")->AddComponent<MeshFilter>();
    f->setSharedMesh(shared);
    // As with materials, asking for the own mesh copies the shared one and puts the copy in the
    // filter, so emptying it leaves the original alone.
    auto own = f->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Rock Instance");
    own->setVertices({});
    EXPECT_EQ(shared->vertexCount(), 1);
    EXPECT_EQ(f->sharedMesh(), own);
}

TEST_F(RenderersTest, LineRendererPositionsAndOutOfRange) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->setPositionCount(2);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(1, {4, 5, 6});
    // An index equal to the count is already out of range; writing there does not make the line
    // longer.
    line->SetPosition(2, {7, 7, 7});
    line->SetPosition(-1, {7, 7, 7});
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "index 2 is out of bounds"));
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 5, 6));
    // Reading out of range gives the origin. It comes after the error count above, so it does not
    // affect it.
    EXPECT_EQ(line->GetPosition(5), Vector3::zero());

    const std::vector<Vector3> three{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    // Positions beyond the current count are dropped, so the count has to be set first to store
    // them all.
    line->SetPositions(three); // the count stays
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(2, 2, 2));
    line->setPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3::zero());
    // The points (1, 1, 1), (2, 2, 2) and (0, 0, 0) span 0 to 2, hence centre 1 and size 2.
    EXPECT_EQ(line->bounds(), Bounds({1, 1, 1}, {2, 2, 2})); // the new third point is the origin
}

TEST_F(RenderersTest, LineRendererGradientSetsTheEndColours) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    Gradient gradient;
    // Colour and alpha have separate keys; the end colour joins the last of each, green with alpha
    // 0.5.
    gradient.SetKeys({{Color::red(), 0.f}, {Color::green(), 1.f}}, {{1.f, 0.f}, {0.5f, 1.f}});
    line->setColorGradient(gradient);
    EXPECT_EQ(line->colorGradient().colorKeys().size(), 2u);
    EXPECT_EQ(line->startColor, Color::red());
    EXPECT_EQ(line->endColor, Color(0, 1, 0, 0.5f));
}

TEST_F(RenderersTest, ParticleSystemEmitsAtItsRateForItsDuration) {
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    // Set before the first step, which would otherwise start the system.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 1.f;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 20.f;
    Step(2, 0.1f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Step(10, 0.1f);
    // 20 per second over ten steps of 0.1 is 20. The tolerance of one allows for rounding in the
    // summed time.
    EXPECT_NEAR(ps->totalEmitted(), 20, 1);
    Step(1, 0.1f); // the duration has run; the last particles still live
    EXPECT_EQ(ps->totalEmitted(), 20);
    EXPECT_FALSE(ps->isEmitting());
    // A system counts as playing while particles live, even when it has stopped emitting.
    EXPECT_TRUE(ps->isPlaying());
    // 0.7 seconds is longer than the 0.5 second lifetime, so the last particle has gone.
    Step(7, 0.1f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(RenderersTest, ParticleEmitAndEmissionSwitch) {
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 5;
    ps->emission.enabled = false;
    Step(1, 0.1f); // plays on awake, emits nothing
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->totalEmitted(), 0);
    // A direct Emit works even with emission switched off, which stops just the automatic rate.
    ps->Emit(3);
    ps->Emit(4); // capped at five alive
    // The record holds what was asked for, 3 and 4, not what the limit let through.
    EXPECT_EQ(ps->emitCalls(), (std::vector<int>{3, 4}));
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderersTest, StopActionDestroyRemovesTheObjectOnceTheLastParticleDies) {
    auto* root = GameObject::Create("Burst");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->main.stopAction = ParticleSystemStopAction::Destroy;
    ps->main.startLifetime = 0.3f;
    auto* child = GameObject::Create("Sparks", root->transform())->AddComponent<ParticleSystem>();
    Step(2, 0.1f);
    EXPECT_TRUE(child->isPlaying());
    // Stopping ends the emission but leaves living particles to run out, and the object waits for
    // them.
    ps->Stop(); // with children
    EXPECT_FALSE(child->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    Step(1, 0.1f);
    EXPECT_NE(GameObject::Find("Burst"), nullptr);
    // With the step before, 0.4 seconds have passed since the stop, more than the 0.3 second
    // lifetime. The object is looked up by name because root and ps may no longer be used once it
    // is destroyed.
    Step(3, 0.1f);
    EXPECT_EQ(GameObject::Find("Burst"), nullptr);
}

TEST_F(RenderersTest, StopAndClearDestroysAtTheNextStep) {
    auto* ps = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    ps->main.stopAction = ParticleSystemStopAction::Destroy;
    Step(3, 0.1f);
    // Clearing removes the particles at once, so the destroy action has nothing to wait for and
    // runs in the next step.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    Step(1, 0.1f);
    EXPECT_EQ(GameObject::Find("Puff"), nullptr);
}

} // namespace

namespace {
TEST_F(RenderersTest, ParticleIsAliveCountsChildrenAndKeepsTheObjectsOwnMeaning) {
    auto* root = GameObject::Create("Root");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    auto* child = GameObject::Create("Child", root->transform())->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    // Named through Object because the particle system has an IsAlive of its own. This one asks
    // whether the object still exists, the other whether particles are left.
    EXPECT_TRUE(ps->Object::IsAlive());
    EXPECT_FALSE(ps->IsAlive(true));
    // Only the child has a particle, so the answer depends on whether children are counted.
    child->Emit(1);
    EXPECT_TRUE(ps->IsAlive(true));
    EXPECT_FALSE(ps->IsAlive(false));
}
} // namespace
