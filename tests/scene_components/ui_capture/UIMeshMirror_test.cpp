// The UI mesh mirror: the geometry of each source, when a change rebuilds it, the retry of a failed
// rebuild, the material it sets, and a mirror added at run time as the tracing boards add it.
#include "tests/scene_components/ui_capture/CaptureFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Application.h"
#include "platform/ui/RawImage.h"

namespace lh::test {
namespace {

using engine::Image;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Checks how a mirror turns a UI element into a mesh on a generated copy object, and which changes
// make it build again. Under a capture canvas the mirror builds as soon as it wakes, so most tests
// prepare an element, add or activate the mirror and read the copy at once. Later rebuilds come
// from a change check, run by a Step or directly through RebuildsOnCheck. Success shows in the
// capture's dirty flag, a missing source in the error log, and a pending retry in the number of
// running coroutines.
class MeshMirror : public CaptureTest {
protected:
    void TearDown() override {
        // The setting belongs to the application, not to the test's objects, so it is put back
        // here to keep a test that changed it from affecting the next.
        engine::Application::SetEditorNotPlaying(false);
        CaptureTest::TearDown();
    }
    static engine::RectTransform* Rt(UIMeshMirror* m) { return m->RectTransform(); }
    // Whether the next check rebuilt: a successful rebuild marks the capture dirty.
    bool RebuildsOnCheck(UIMeshMirror* m) {
        // Lowered first, so that an earlier rebuild or registration is not taken for this one.
        // After a rebuild the flag stays raised.
        capture->IsDirty(false);
        m->CheckForChanges();
        return capture->IsDirty();
    }
    static int UvIndexAt(const engine::Mesh& mesh, Vector3 position) {
        // Returns the index of the first vertex within 1e-4 of the position (1e-8 squared), or -1
        // when there is none. The uv list runs parallel to the vertices, so the index serves for
        // both.
        for (size_t i = 0; i < mesh.vertices().size(); ++i)
            if ((mesh.vertices()[i] - position).sqrMagnitude() < 1e-8f) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(MeshMirror, ANineSliceThatFitsSharesItsSixteenVertices) {
    // 64 px texture, 16 px borders; reference and sprite pixels per unit are both 100.
    Image* image =
        ImageElement("Panel", {100.f, 80.f}, MakeSprite({0, 0, 64, 64}, {16, 16, 16, 16}), Image::Type::Sliced);
    auto* mirror = image->gameObject()->AddComponent<UIMeshMirror>();
    auto mesh = MeshOf(mirror);
    ASSERT_TRUE(mesh);
    // A grid of 4 by 4 shared vertices forms 9 cells, each of 2 triangles: 9 * 6 = 54 indices.
    EXPECT_EQ(mesh->vertexCount(), 16);
    EXPECT_EQ(mesh->triangles().size(), 54u);
    // The inner corner lies one border in from the lower left: -50 + 16 = -34 and -40 + 16 = -24.
    // Its uv is 16 / 64 = 0.25 on both axes.
    const int inner = UvIndexAt(*mesh, {-34.f, -24.f, 0.f});
    ASSERT_GE(inner, 0);
    EXPECT_EQ(mesh->uv()[inner], Vector2(0.25f, 0.25f));
    EXPECT_EQ(mesh->bounds().size(), Vector3(100.f, 80.f, 0.f));
    EXPECT_EQ(MaterialOf(mirror)->GetTexture(UIMeshMirror::mainTextureProperty), image->sprite->texture);
    EXPECT_TRUE(mesh->isDynamic());
    EXPECT_EQ(mesh->name(), std::string(UIMeshMirror::MirrorMeshPrefix) + mirror->mirrorObject->name());
}

TEST_F(MeshMirror, ANineSliceTooNarrowDrawsTwoHalfColumnsSharingTheMiddle) {
    // 20 wide against 32 of borders: two columns of 10 meeting at x 0, no top, bottom or centre.
    Image* image =
        ImageElement("Narrow", {20.f, 80.f}, MakeSprite({0, 0, 64, 64}, {16, 16, 16, 16}), Image::Type::Sliced);
    auto mesh = MeshOf(image->gameObject()->AddComponent<UIMeshMirror>());
    ASSERT_TRUE(mesh);
    // Three x positions (-10, 0, 10) times four y positions give 12 vertices. Two columns of three
    // cells give 6 * 6 = 36 indices.
    EXPECT_EQ(mesh->vertexCount(), 12);
    EXPECT_EQ(mesh->triangles().size(), 36u);
    // Both columns meet at x 0. The left one ends at u 16 / 64 = 0.25, while the right border
    // begins at 48 / 64 = 0.75; a shared vertex can hold just one of them.
    const int middleBottom = UvIndexAt(*mesh, {0.f, -40.f, 0.f});
    ASSERT_GE(middleBottom, 0);
    EXPECT_EQ(mesh->uv()[middleBottom], Vector2(0.25f, 0.f)) << "the left column's uv stays on a shared vertex";
}

TEST_F(MeshMirror, SlicedWithoutBordersDrawsLikeSimple) {
    const Rect part{8, 16, 32, 32};
    Image* sliced = ImageElement("Sliced", {50.f, 30.f}, MakeSprite(part), Image::Type::Sliced);
    Image* simple = ImageElement("Simple", {50.f, 30.f}, MakeSprite(part), Image::Type::Simple);
    auto a = MeshOf(sliced->gameObject()->AddComponent<UIMeshMirror>());
    auto b = MeshOf(simple->gameObject()->AddComponent<UIMeshMirror>());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->vertices(), b->vertices());
    EXPECT_EQ(a->uv(), b->uv());
    EXPECT_EQ(a->triangles(), b->triangles());
    ASSERT_EQ(b->uv().size(), 4u);
    // The lower left is 8 / 64 and 16 / 64; the upper right, at index 2, is (8 + 32) / 64 = 0.625
    // and (16 + 32) / 64 = 0.75.
    EXPECT_EQ(b->uv()[0], Vector2(0.125f, 0.25f)) << "the sprite's rect within its texture";
    EXPECT_EQ(b->uv()[2], Vector2(0.625f, 0.75f));
    EXPECT_EQ(b->vertices()[1], Vector3(-25.f, 15.f, 0.f)) << "corner 1 is the top-left";
}

TEST_F(MeshMirror, APackedSpriteStretchesItsOwnMeshOverTheRect) {
    auto sprite = MakeSprite({0, 0, 64, 64});
    // This flag makes the mirror take the sprite's own vertices and triangles instead of a plain
    // quad.
    sprite->packed = true;
    // A triangle: bottom-left corner, the middle of the right edge, the top-left corner.
    ASSERT_TRUE(sprite->OverrideGeometry({{0, 0}, {64, 32}, {0, 64}}, {0, 1, 2}));
    Image* image = ImageElement("Packed", {200.f, 100.f}, sprite);
    auto mesh = MeshOf(image->gameObject()->AddComponent<UIMeshMirror>());
    ASSERT_TRUE(mesh);
    // Positions scale from the sprite's 64 pixels to the rect: (64, 32) lies at 1 and 0.5 of it,
    // so x is -100 + 200 = 100 and y is -50 + 50 = 0.
    EXPECT_EQ(mesh->vertices(), (std::vector<Vector3>{{-100.f, -50.f, 0.f}, {100.f, 0.f, 0.f}, {-100.f, 50.f, 0.f}}));
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh->uv(), sprite->uv());
}

TEST_F(MeshMirror, QuadSourcesTakeTheirTextureOrNone) {
    auto cpu = std::make_shared<engine::Texture2D>(4, 4);
    auto target = std::make_shared<engine::RenderTexture>(4, 4);
    struct Case {
        const char* name;
        std::function<void(engine::GameObject*, UIMeshMirror*)> arrange;
        std::shared_ptr<engine::Texture> expected;
        int vertices;
    };
    const std::vector<Case> cases = {
        {"raw image with a texture",
         [&](engine::GameObject* go, UIMeshMirror* m) {
             go->AddComponent<engine::RawImage>()->texture = cpu;
             m->sourceKind = MirrorSource::RawImage;
         },
         cpu, 4},
        {"raw image with a render texture",
         [&](engine::GameObject* go, UIMeshMirror* m) {
             // A render texture shown by a raw image is not handed to the material, yet the quad
             // is still built. The case below passes the same texture as the mirror's own, and
             // there it is used.
             go->AddComponent<engine::RawImage>()->texture = target;
             m->sourceKind = MirrorSource::RawImage;
         },
         nullptr, 4},
        {"own texture",
         [&](engine::GameObject*, UIMeshMirror* m) {
             m->sourceKind = MirrorSource::Texture;
             m->sourceTexture = target;
         },
         target, 4},
        {"unknown source",
         [&](engine::GameObject*, UIMeshMirror* m) {
             // No source has this value. The outcome is an empty mesh without a texture and
             // without an error, even though sourceTexture is set.
             m->sourceKind = static_cast<MirrorSource>(7);
             m->sourceTexture = cpu;
         },
         nullptr, 0},
    };
    for (const Case& c : cases) {
        auto* go = Element(c.name, {30.f, 10.f});
        go->SetActive(false);
        auto* mirror = go->AddComponent<UIMeshMirror>();
        // Has to run before activation, since waking the mirror triggers its first build from
        // these fields.
        c.arrange(go, mirror);
        go->SetActive(true);
        auto mesh = MeshOf(mirror);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.name;
        EXPECT_EQ(MaterialOf(mirror)->GetTexture(UIMeshMirror::mainTextureProperty), c.expected) << c.name;
        if (c.vertices == 4) {
            // The corner order is bottom left, top left, top right, bottom right, with the whole
            // texture spread over the quad.
            EXPECT_EQ(mesh->uv(), (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}})) << c.name;
        }
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MeshMirror, AZeroSizeRectRetriesOnceAtTheEndOfTheFrameExceptSliced) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject*, UIMeshMirror*)> arrange;
        bool retries;
        int verticesOnceSized;
    };
    auto packed = MakeSprite({0, 0, 64, 64});
    // Its geometry is not overridden, so the sprite's own mesh has the four corners expected
    // below.
    packed->packed = true;
    const std::vector<Case> cases = {
        {"simple",
         [&](engine::GameObject* go, UIMeshMirror*) {
             go->AddComponent<Image>()->sprite = MakeSprite({0, 0, 64, 64});
         },
         true, 4},
        {"packed", [&](engine::GameObject* go, UIMeshMirror*) { go->AddComponent<Image>()->sprite = packed; }, true, 4},
        {"raw image",
         [&](engine::GameObject* go, UIMeshMirror* m) {
             go->AddComponent<engine::RawImage>();
             m->sourceKind = MirrorSource::RawImage;
         },
         true, 4},
        {"texture", [&](engine::GameObject*, UIMeshMirror* m) { m->sourceKind = MirrorSource::Texture; }, true, 4},
        {"sliced",
         [&](engine::GameObject* go, UIMeshMirror*) {
             auto* image = go->AddComponent<Image>();
             image->sprite = MakeSprite({0, 0, 64, 64}, {8, 8, 8, 8});
             image->type = Image::Type::Sliced;
         },
         false, 0},
    };
    for (const Case& c : cases) {
        auto* go = Element(c.name, {0.f, 0.f});
        go->SetActive(false);
        auto* mirror = go->AddComponent<UIMeshMirror>();
        c.arrange(go, mirror);
        go->SetActive(true);
        // Activation has already tried to build at zero size. For every kind but sliced that
        // leaves one coroutine waiting for the end of the frame.
        EXPECT_EQ(engine::Runtime::runningCoroutineCount(), c.retries ? 1 : 0) << c.name;
        // The rect is still empty when the retry runs, so it fails as well and must not start
        // another.
        Step();
        EXPECT_EQ(engine::Runtime::runningCoroutineCount(), 0) << c.name << ": a retry is not retried";
        // Once the rect has a size, the next Step builds the four retrying kinds. The sliced one
        // stays without vertices.
        static_cast<engine::RectTransform*>(go->transform())->setSizeDelta({30.f, 10.f});
        Step();
        auto mesh = MeshOf(mirror);
        // A copy without a mesh and a mesh without vertices both count as zero.
        EXPECT_EQ(mesh ? mesh->vertexCount() : 0, c.verticesOnceSized) << c.name;
        // The coroutine count covers the whole runtime, so each case cleans up before the next one
        // reads it.
        engine::Object::DestroyImmediate(go);
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "a zero-size rect is no error";
}

TEST_F(MeshMirror, SmallMovesAndTurnsDoNotRebuild) {
    auto* mirror =
        ImageElement("Element", {40.f, 20.f}, MakeSprite({0, 0, 64, 64}))->gameObject()->AddComponent<UIMeshMirror>();
    // Lets the capture's first set-up rebuild the mirror now, so that the checks below start from
    // a settled pose.
    Step();
    engine::RectTransform* rt = Rt(mirror);
    const Vector3 start = rt->position();
    rt->setPosition(start + Vector3(4e-6f, 0.f, 0.f));
    EXPECT_FALSE(RebuildsOnCheck(mirror));
    rt->setPosition(start + Vector3(8e-6f, 0.f, 0.f));
    EXPECT_FALSE(RebuildsOnCheck(mirror)) << "measured from the last rebuild, still under 1e-5";
    rt->setPosition(start + Vector3(2e-5f, 0.f, 0.f));
    EXPECT_TRUE(RebuildsOnCheck(mirror));

    // A turn of 0.05 degrees gives a dot of cos(0.025 degrees), about 0.9999999, which is above
    // the limit. One degree gives cos(0.5 degrees), about 0.99996, which is below it.
    rt->setRotation(engine::Quaternion::Euler(0.f, 0.f, 0.05f));
    EXPECT_FALSE(RebuildsOnCheck(mirror)) << "dot above 0.999999";
    rt->setRotation(engine::Quaternion::Euler(0.f, 0.f, 1.f));
    EXPECT_TRUE(RebuildsOnCheck(mirror));
    rt->setLocalScale({1.f, 2.f, 1.f});
    EXPECT_TRUE(RebuildsOnCheck(mirror));
    // The rebuild took the new scale as its reference, so a second check finds no difference.
    EXPECT_FALSE(RebuildsOnCheck(mirror));
}

TEST_F(MeshMirror, SizeCountsWhileTrackedOrOutsidePlayMode) {
    auto* mirror =
        ImageElement("Element", {40.f, 20.f}, MakeSprite({0, 0, 64, 64}))->gameObject()->AddComponent<UIMeshMirror>();
    Step(); // the capture's first set-up rebuilds its mirrors in full
    engine::RectTransform* rt = Rt(mirror);
    // The reference turns empty when its object is destroyed, which is how a full rebuild is told
    // from one that keeps the copy.
    const engine::Ref<engine::GameObject> first = mirror->mirrorObject;
    rt->setSizeDelta({80.f, 20.f});
    EXPECT_FALSE(RebuildsOnCheck(mirror)) << "untracked size in play mode";
    Step(2);
    EXPECT_EQ(mirror->mirrorObject, first);
    // Vertex 2 is the top right corner; its x is still 40 / 2 = 20, although the rect is now 80
    // wide.
    EXPECT_EQ(MeshOf(mirror)->vertices()[2], Vector3(20.f, 10.f, 0.f));

    mirror->trackSize = true;
    // No new resize is needed: the size is compared with the one last built, so the earlier change
    // from 40 to 80 is noticed now.
    EXPECT_TRUE(RebuildsOnCheck(mirror));
    EXPECT_FALSE(first) << "a size change rebuilds in full: a new copy";
    EXPECT_EQ(MeshOf(mirror)->vertices()[2], Vector3(40.f, 10.f, 0.f));

    mirror->trackSize = false;
    // Outside play mode the size counts even with trackSize off: 60 / 2 = 30.
    engine::Application::SetEditorNotPlaying(true);
    rt->setSizeDelta({60.f, 20.f});
    EXPECT_TRUE(RebuildsOnCheck(mirror));
    EXPECT_EQ(MeshOf(mirror)->vertices()[2], Vector3(30.f, 10.f, 0.f));
}

TEST_F(MeshMirror, KeywordsPileUpOnAKeptMaterialAndAFullRebuildStartsAfresh) {
    auto* mirror =
        ImageElement("Element", {40.f, 20.f}, MakeSprite({0, 0, 64, 64}))->gameObject()->AddComponent<UIMeshMirror>();
    auto material = MaterialOf(mirror);
    EXPECT_EQ(material->shader(), engine::Shader::Find(UIMeshMirror::mirrorShaderPrimary));
    EXPECT_TRUE(material->IsKeywordEnabled(UIMeshMirror::thresholdKeyword));
    EXPECT_FLOAT_EQ(material->GetFloat(UIMeshMirror::thresholdProperty), 0.05f);

    mirror->shadingMode = MirrorShadingMode::Factor;
    mirror->factor = 2.5f;
    // A move triggers a rebuild that keeps the copy and its material, and the changed shading
    // fields are applied along with it.
    Rt(mirror)->setPosition(Rt(mirror)->position() + Vector3(1.f, 0.f, 0.f));
    ASSERT_TRUE(RebuildsOnCheck(mirror));
    EXPECT_EQ(MaterialOf(mirror), material);
    // The old keyword stays because the kept material just gains the new one; nothing switches the
    // previous mode off.
    EXPECT_TRUE(material->IsKeywordEnabled(UIMeshMirror::thresholdKeyword));
    EXPECT_TRUE(material->IsKeywordEnabled(UIMeshMirror::factorKeyword));
    EXPECT_FLOAT_EQ(material->GetFloat(UIMeshMirror::factorProperty), 2.5f);

    mirror->shaderVariant = 1;
    mirror->opacity = 51;
    mirror->shadingMode = MirrorShadingMode::Levels;
    mirror->levels = 4;
    // Asks the next Step for a full rebuild, which makes a new material and so drops the keywords
    // gathered so far. The request is cleared once it is served.
    mirror->rebuildRequested = true;
    Step();
    EXPECT_FALSE(mirror->rebuildRequested);
    auto fresh = MaterialOf(mirror);
    ASSERT_NE(fresh, material);
    EXPECT_EQ(fresh->shader(), engine::Shader::Find(UIMeshMirror::mirrorShaderAlternate));
    EXPECT_EQ(fresh->shaderKeywords(), std::vector<std::string>{std::string(UIMeshMirror::levelsKeyword)});
    // The property holds the reciprocal of the level count, 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(fresh->GetFloat(UIMeshMirror::levelsProperty), 0.25f);
    // Opacity is given from 0 to 255 and passed on as a fraction: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(fresh->GetFloat(UIMeshMirror::opacityProperty), 0.2f);

    // A mode outside the known values falls back to the plain keyword.
    mirror->shadingMode = static_cast<MirrorShadingMode>(9);
    mirror->rebuildRequested = true;
    Step();
    EXPECT_EQ(MaterialOf(mirror)->shaderKeywords(), std::vector<std::string>{std::string(UIMeshMirror::plainKeyword)});
}

TEST_F(MeshMirror, AddedAtRunTimeUnderACaptureCanvasItIsRenderedTheNextFrame) {
    // Creates the hidden camera; before this Step there is none whose count could be read.
    Step();
    const int rendersBefore = capture->captureCamera->renderCount();
    Image* image = ImageElement("Level Image", {64.f, 64.f}, MakeSprite({0, 0, 64, 64}));
    auto* mirror = image->gameObject()->AddComponent<UIMeshMirror>();
    // The copy is there as soon as AddComponent returns, without waiting for a Step.
    ASSERT_TRUE(mirror->mirrorObject);
    // A plain pointer, valid until the element is deactivated below, because that destroys the
    // copy.
    engine::GameObject* copy = mirror->mirrorObject.get();
    EXPECT_EQ(copy->layer(), CaptureLayer);
    EXPECT_EQ(copy->hideFlags, engine::HideFlags::HideAndDontSave);
    EXPECT_EQ(copy->transform()->parent(), image->transform());
    EXPECT_EQ(copy->name(), std::string(UIMeshMirror::MirrorObjectPrefix) + "Level Image");
    EXPECT_EQ(MeshOf(mirror)->vertexCount(), 4);
    EXPECT_EQ(capture->mirrors.size(), 1u);
    Step();
    // Registering the new mirror made the render due, and exactly one follows.
    EXPECT_EQ(capture->captureCamera->renderCount(), rendersBefore + 1);

    image->gameObject()->SetActive(false);
    EXPECT_TRUE(capture->mirrors.empty());
    EXPECT_FALSE(mirror->mirrorObject);
    // A render is due again, so that the texture loses the image that is gone.
    EXPECT_TRUE(capture->IsDirty());
}

TEST_F(MeshMirror, WithoutACaptureCameraItSaysSoOnceAndTheBoardGoesOn) {
    auto* plain = engine::GameObject::CreateUI("Plain Canvas");
    // This canvas carries no capture component, so the mirror finds no owner to register with.
    plain->AddComponent<engine::Canvas>();
    auto* go = engine::GameObject::CreateUI("Level Image", plain->transform());
    go->AddComponent<Image>()->sprite = MakeSprite({0, 0, 64, 64});
    auto* mirror = go->AddComponent<UIMeshMirror>();
    EXPECT_FALSE(mirror->mirrorObject) << "nothing is created without an owner";
    Step(5);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, UIMeshMirror::NoCaptureCameraError));
    EXPECT_EQ(engine::Runtime::runningCoroutineCount(), 0) << "no retry without an owner";
}

TEST_F(MeshMirror, AMissingPieceIsLoggedOnceUntilARebuildSucceeds) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject*, UIMeshMirror*)> arrange;
        std::string_view error;
    };
    const std::vector<Case> cases = {
        {"no image", [](engine::GameObject*, UIMeshMirror*) {}, UIMeshMirror::NoImageError},
        {"no sprite", [](engine::GameObject* go, UIMeshMirror*) { go->AddComponent<Image>(); },
         UIMeshMirror::NoSpriteError},
        {"no raw image", [](engine::GameObject*, UIMeshMirror* m) { m->sourceKind = MirrorSource::RawImage; },
         UIMeshMirror::NoRawImageError},
    };
    for (const Case& c : cases) {
        // Starts the error count anew, so the totals of 1 and 2 below belong to this case alone.
        log.Clear();
        auto* go = Element(c.name, {30.f, 10.f});
        go->SetActive(false);
        auto* mirror = go->AddComponent<UIMeshMirror>();
        c.arrange(go, mirror);
        go->SetActive(true);
        // The build fails again on later frames, yet the error is logged just once.
        Step(4);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error)) << c.name;
        ASSERT_TRUE(mirror->mirrorObject) << c.name;
        EXPECT_FALSE(MeshOf(mirror)) << c.name << ": the copy stays without a mesh";

        // A texture source needs no further component, so the next Step succeeds and the logged
        // error is forgotten.
        mirror->sourceKind = MirrorSource::Texture;
        Step();
        EXPECT_EQ(MeshOf(mirror)->vertexCount(), 4) << c.name;
        // Goes back to the source that failed: 1 for the raw image, 0 for the two image cases.
        mirror->sourceKind = static_cast<MirrorSource>(c.error == UIMeshMirror::NoRawImageError ? 1 : 0);
        // The build has just succeeded, so a new one must be requested to make the mirror run into
        // the missing piece again.
        mirror->rebuildRequested = true;
        Step();
        EXPECT_EQ(log.Count(engine::LogType::Error), 2) << c.name << ": news again after a success";
        engine::Object::DestroyImmediate(go);
    }
}

} // namespace
} // namespace lh::test
