// The small scene effects: the sprite-rectangle bridge, scrollers, the rising label, the pause
// button, the gated sound, the billboard, the per-frame drift and the list utilities.
#include "tests/support/EngineTest.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "scene_components/effects/SceneEffects.h"
#include "scene_components/effects/SpriteMaterialSync.h"
#include "scene_components/lod/ListUtility.h"
#include "tests/support/TempDir.h"

#include "platform/input/InputDevice.h"
#include "platform/prefs/Files.h"
#include "platform/render/Screen.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using lh::SpriteMaterialSync;

// Most tests here build their game objects from nothing, set public fields on the component, run
// frames with Step and read the result back from the transform, the material or the log. Step's
// second argument is the frame time, so expected values follow by hand from speed times frames
// times frame time. Tests of random components seed the generator, make the expected draws
// themselves, then seed it again with the same number so that the component repeats them. That
// ties these tests to the number and order of draws a component makes.
class SceneEffectsTest : public lh::test::EngineTest {
protected:
    // A sprite renderer showing the right half of a 64 x 32 texture, with a shared material.
    engine::SpriteRenderer* RightHalfSprite(GameObject* go) {
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        auto texture = std::make_shared<engine::Texture2D>(64, 32);
        // The rectangle is in texels, while the material receives fractions of the texture: x runs
        // from 32/64 = 0.5 to 64/64 = 1, and y from 0 to 32/32 = 1.
        renderer->sprite = engine::Sprite::Create(texture, engine::Rect(32.f, 0.f, 32.f, 32.f), Vector2(0.5f, 0.5f));
        renderer->setSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
        return renderer;
    }
    // Returns the four floats as xMin, xMax, yMin, yMax. Expected lists must use this order of
    // edges, not the x, y, width, height order of engine::Rect.
    static std::vector<float> Rect(const engine::Material& m) {
        return {m.GetFloat(SpriteMaterialSync::spriteRectXMin), m.GetFloat(SpriteMaterialSync::spriteRectXMax),
                m.GetFloat(SpriteMaterialSync::spriteRectYMin), m.GetFloat(SpriteMaterialSync::spriteRectYMax)};
    }
};

TEST_F(SceneEffectsTest, SpriteRectReachesTheMaterialAndResets) {
    auto* go = GameObject::Create("Sprite");
    auto* renderer = RightHalfSprite(go);
    // No Step follows before the check, so the rectangle has to be applied while the component is
    // being added to the active object.
    auto* sync = go->AddComponent<SpriteMaterialSync>();
    EXPECT_EQ(Rect(*renderer->sharedMaterial()), (std::vector<float>{0.5f, 1.f, 0.f, 1.f}));
    // In play mode a one-time set-up: it switches itself off after the first apply.
    EXPECT_FALSE(sync->enabled());
    // The reset works on the switched-off component too, and writes the full texture range
    // whatever the sprite's rectangle is.
    sync->ResetRect();
    EXPECT_EQ(Rect(*renderer->sharedMaterial()), (std::vector<float>{0.f, 1.f, 0.f, 1.f}));
}

TEST_F(SceneEffectsTest, SpriteRectFollowsEveryFrameWhenContinuous) {
    auto* go = GameObject::Create("Sprite");
    // The object stays inactive until continuous mode is set. On an active object the component
    // would apply once and disable itself inside AddComponent, as in the test above.
    go->SetActive(false);
    auto* renderer = RightHalfSprite(go);
    auto* sync = go->AddComponent<SpriteMaterialSync>();
    sync->UpdateContinuously(true);
    go->SetActive(true);
    EXPECT_TRUE(sync->enabled());
    // Changes the same sprite in place, so only a fresh read in the next frame can notice it. On
    // the 64 x 32 texture, x becomes 0 to 16/64 = 0.25 and y becomes 16/32 = 0.5 to 32/32 = 1.
    renderer->sprite->rect = engine::Rect(0.f, 16.f, 16.f, 16.f);
    Step();
    EXPECT_EQ(Rect(*renderer->sharedMaterial()), (std::vector<float>{0.f, 0.25f, 0.5f, 1.f}));
}

TEST_F(SceneEffectsTest, SpriteRendererWithoutSpriteRemovesTheBridgeAtOnce) {
    for (bool editor : {false, true}) {
        engine::Application::SetEditorNotPlaying(editor);
        auto* go = GameObject::Create("Empty sprite");
        go->AddComponent<engine::SpriteRenderer>();
        // The returned pointer is deliberately not kept: the component is already gone when
        // AddComponent returns, and the lookup below runs without a Step in between.
        go->AddComponent<SpriteMaterialSync>();
        EXPECT_EQ(go->GetComponent<SpriteMaterialSync>(), nullptr) << "editor " << editor;
        // Nothing to read from at all: removed as well.
        auto* bare = GameObject::Create("Bare");
        bare->AddComponent<SpriteMaterialSync>();
        EXPECT_EQ(bare->GetComponent<SpriteMaterialSync>(), nullptr) << "editor " << editor;
    }
}

TEST_F(SceneEffectsTest, EditorModeKeepsTheBridgeEnabled) {
    engine::Application::SetEditorNotPlaying(true);
    auto* go = GameObject::Create("Sprite");
    RightHalfSprite(go);
    // Outside play mode the one-time switch-off must not happen, otherwise later edits to the
    // sprite would no longer reach the material.
    EXPECT_TRUE(go->AddComponent<SpriteMaterialSync>()->enabled());
}

TEST_F(SceneEffectsTest, WorldUvScrollerWrapsTheNegativeFraction) {
    auto* go = GameObject::Create("Ground");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->setSharedMaterial(std::make_shared<engine::Material>("Standard"));
    auto* scroller = go->AddComponent<lh::WorldUvScroller>();
    auto* target = GameObject::Create("Target")->transform();
    // With scale 1 and no random part, the offset depends on the position alone. For x, -0.25
    // wraps up to the fraction 0.75 and is applied negated as -0.75; for y, 0.5 needs no wrap and
    // gives -0.5.
    target->setPosition(Vector3(-0.25f, 0.5f, 0.f));
    scroller->target = target;
    scroller->scale = 1.f;
    Step(); // Start draws the random offset; the test fixes it before the next frame
    scroller->uvRandomOffset = Vector2(0.f, 0.f);
    Step();
    const Vector2 offset = renderer->sharedMaterial()->GetTextureOffset(lh::WorldUvScroller::scrolledTextureProperty);
    EXPECT_FLOAT_EQ(offset.x, -0.75f);
    EXPECT_FLOAT_EQ(offset.y, -0.5f);
    // Without a target it does nothing further.
    scroller->target = nullptr;
    // This position would give an x offset near -0.1 if it were still read, so the unchanged -0.75
    // shows that the material was left alone.
    target->setPosition(Vector3(0.1f, 0.f, 0.f));
    Step();
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->GetTextureOffset(lh::WorldUvScroller::scrolledTextureProperty).x,
                    -0.75f);
}

TEST_F(SceneEffectsTest, TextureOffsetScrollerAccumulatesButAppliesOnlyWhileEnabled) {
    auto* go = GameObject::Create("Belt");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->setSharedMaterial(std::make_shared<engine::Material>("Standard"));
    auto* scroller = go->AddComponent<lh::TextureOffsetScroller>();
    scroller->scrollSpeed = Vector2(1.f, 0.5f);
    renderer->setEnabled(false);
    // Two frames of 0.25 s at speed 1 add up to 0.5 while the renderer is off; the material keeps
    // its 0 offset.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(scroller->uvOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->GetTextureOffset(scroller->textureProperty).x, 0.f);
    renderer->setEnabled(true);
    // The third frame applies the whole sum, including what built up while hidden: x is 3 x 0.25 x
    // 1 = 0.75 and y is 3 x 0.25 x 0.5 = 0.375. The texture therefore jumps to where it would have
    // been instead of resuming from 0.
    Step(1, 0.25f);
    const Vector2 shown = renderer->material()->GetTextureOffset(scroller->textureProperty);
    EXPECT_FLOAT_EQ(shown.x, 0.75f);
    EXPECT_FLOAT_EQ(shown.y, 0.375f);
    // A slot outside the list ends the operation, the offset still runs on.
    scroller->materialIndex = 3;
    Step(1, 0.25f);
    // The sum is not wrapped into 0 to 1: it reads 1 here, not 0.
    EXPECT_FLOAT_EQ(scroller->uvOffset.x, 1.f);
    EXPECT_FLOAT_EQ(renderer->material()->GetTextureOffset(scroller->textureProperty).x, 0.75f);
}

TEST_F(SceneEffectsTest, AutoDestroyMoverRisesFadesAndDestroys) {
    auto* go = GameObject::Create("Label");
    go->transform()->setPosition(Vector3(1.f, 2.f, 3.f));
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* mover = go->AddComponent<lh::AutoDestroyMover>();
    mover->duration = 1.f;
    mover->riseDistance = 4.f;
    Step(1, 0.25f); // Start runs the first step
    // A quarter of the duration has passed, so the label has risen 4 x 0.25 = 1 from y = 2, and
    // its alpha has dropped from 1 to 0.75.
    EXPECT_FLOAT_EQ(go->transform()->position().y, 3.f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    // The raw pointer must not be used once the object is destroyed; the Ref yields null from then
    // on and can still be asked. Four more frames bring the total to 1.25 s, past the duration of
    // 1 s.
    engine::Ref<GameObject> ref(go);
    Step(4, 0.25f);
    EXPECT_FALSE(ref.get());
}

// Notes where its object was when it went.
class LastPosition : public engine::MonoBehaviour {
public:
    // Static because the instance is destroyed together with its object, before the test reads the
    // value.
    static inline Vector3 seen; // outlives resets: written and read within one test
    void OnDestroy() override { seen = transform()->position(); }
};

TEST_F(SceneEffectsTest, AutoDestroyMoverWithZeroDurationDestroysWithoutMovingOrAGroup) {
    auto* go = GameObject::Create("Label");
    // A position away from the origin matters: a default vector in the static field could
    // otherwise pass for a recorded one if OnDestroy never ran.
    go->transform()->setPosition(Vector3(1.f, 2.f, 3.f));
    go->AddComponent<LastPosition>();
    // The field is set through the returned pointer before the first frame, in time for Start. No
    // CanvasGroup is added, so the component must also cope with having nothing to fade.
    go->AddComponent<lh::AutoDestroyMover>()->duration = 0.f;
    engine::Ref<GameObject> ref(go);
    Step();
    EXPECT_FALSE(ref.get());
    // Any rise, or a not-a-number result from dividing by the zero duration, would make this
    // comparison fail.
    EXPECT_EQ(LastPosition::seen, Vector3(1.f, 2.f, 3.f));
}

TEST_F(SceneEffectsTest, PauseButtonPressedTwiceResumesToItsScale) {
    // The starting scale differs from both 0 and resumeScale. The 2 at the end therefore proves
    // that resuming takes the field's value and does not restore the scale from before the pause.
    engine::Time::setTimeScale(0.5f);
    auto* go = GameObject::Create("Pause");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<lh::TimeScalePauseButton>()->resumeScale = 2.f;
    // One frame runs before the first press, so that a listener added at start is in place when
    // the click is invoked.
    Step();
    button->onClick.Invoke();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    button->onClick.Invoke();
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
    // Without a button there is nothing to listen to.
    GameObject::Create("No button")->AddComponent<lh::TimeScalePauseButton>();
    Step();
}

TEST_F(SceneEffectsTest, CooldownSoundPlaysOnlyWhenUnblocked) {
    auto* go = GameObject::Create("Sound");
    auto* source = go->AddComponent<engine::AudioSource>();
    auto* player = go->AddComponent<lh::CooldownSoundPlayer>();
    player->clip = std::make_shared<engine::AudioClip>("ding", 0.5f, 1, 44100);
    Step();
    player->PlaySound();
    // Both entry points play through the same source, and neither sets a block by itself: the two
    // calls in a row are both counted.
    player->PlaySoundAlt();
    EXPECT_EQ(source->playCount(), 2);
    // Even a tiny positive block time silences the player; the call is dropped and not queued, as
    // the count after the release shows.
    player->blockTime = 0.001f;
    player->PlaySound();
    EXPECT_EQ(source->playCount(), 2);
    player->releaseDelay = 0.1f;
    // The coroutine waits releaseDelay and then clears blockTime. Four frames of 0.05 s give 0.2
    // s, twice the delay, so the test does not depend on the exact frame in which the wait ends.
    player->StartCoroutine(player->ReleaseLater());
    Step(4, 0.05f);
    EXPECT_EQ(player->blockTime, 0.f);
    player->PlaySound();
    EXPECT_EQ(source->playCount(), 3);
    // Without a source: errors at start, and calls do nothing.
    auto* mute = GameObject::Create("Mute")->AddComponent<lh::CooldownSoundPlayer>();
    Step();
    mute->PlaySound();
    EXPECT_TRUE(log.Contains("no audio source"));
    EXPECT_TRUE(log.Contains("no clip"));
}

TEST_F(SceneEffectsTest, DriftAndFrameRotationArePerFrameNotPerSecond) {
    auto* go = GameObject::Create("Pulse");
    auto* pulse = go->AddComponent<lh::CurveScalePulse>();
    pulse->scaleCurve = engine::AnimationCurve({{0.f, 1.f}, {1.f, 3.f}});
    pulse->cycleDuration = 1.f;
    pulse->driftStep = 0.5f;
    auto* rotator = go->AddComponent<lh::FrameRotator>();
    rotator->rotationPerFrame = Vector3(0.f, 0.f, 10.f);
    Step(1, 0.25f);
    // The second frame has a different length on purpose. Position and rotation count frames, 2 x
    // 0.5 = 1 and 2 x 10 = 20 degrees, while the scale follows the time: 0.25 + 0.0625 = 0.3125 of
    // a 1 s cycle.
    Step(1, 0.0625f);
    EXPECT_NEAR(go->transform()->position().z, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, pulse->scaleCurve.Evaluate(0.3125f));
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 20.f, 1e-3f);
    // Past the period it goes back to the start.
    Step(3, 0.25f);
    EXPECT_EQ(go->transform()->position(), Vector3(0.f, 0.f, 0.f));
    EXPECT_EQ(pulse->elapsed, 0.f);
}

TEST_F(SceneEffectsTest, ForceKickDrawsTheFlatBodyFirstThenTheSolidOneAnew) {
    auto* go = GameObject::Create("Kicked");
    auto* flat = go->AddComponent<engine::Rigidbody2D>();
    // Gravity is off on both bodies, since it would add its own velocity to the one left by the
    // kick.
    flat->setGravityScale(0.f);
    auto* solid = go->AddComponent<engine::Rigidbody>();
    solid->useGravity = false;
    auto* kick = go->AddComponent<lh::RandomForceKick>();
    kick->maxForce = Vector3(10.f, 20.f, 30.f);
    engine::Random::InitState(3);
    // The order of the draws is part of the expectation: x and y for the flat body, then three new
    // values for the solid one. Separate declarators are evaluated left to right, whereas draws
    // written as arguments of one constructor call could be evaluated in any order.
    const float x2 = engine::Random::Range(-10.f, 10.f), y2 = engine::Random::Range(-20.f, 20.f);
    const float x3 = engine::Random::Range(-10.f, 10.f), y3 = engine::Random::Range(-20.f, 20.f),
                z3 = engine::Random::Range(-30.f, 30.f);
    // Rewinds the generator, so that the component gets the same five values when it makes its
    // draws.
    engine::Random::InitState(3);
    // A force acts over one fixed step: the velocity it leaves is force x step for a mass of 1.
    StepUntil([&] { return solid->velocity != Vector3(0, 0, 0); });
    const float dt = engine::Time::fixedDeltaTime();
    EXPECT_NEAR(flat->velocity().x, x2 * dt, 1e-4f);
    EXPECT_NEAR(flat->velocity().y, y2 * dt, 1e-4f);
    EXPECT_NEAR((solid->velocity - Vector3(x3, y3, z3) * dt).magnitude(), 0.f, 1e-4f);
}

TEST_F(SceneEffectsTest, RollsAndRotatorsTurnInTheirOwnSpaces) {
    // Both rolls draw one whole number of degrees about the own Z axis.
    for (bool onObject : {false, true}) {
        // Seeded again for each component, so both are held to the same draw. The integer Range
        // leaves out its upper bound, which gives 0 to 359.
        engine::Random::InitState(21);
        const int degrees = engine::Random::Range(0, 360);
        engine::Random::InitState(21);
        auto* go = GameObject::Create("Rolled");
        if (onObject) go->AddComponent<lh::RandomRollOnObject>();
        else go->AddComponent<lh::RandomRoll>();
        Step();
        EXPECT_NEAR(go->transform()->localEulerAngles().z, static_cast<float>(degrees), 1e-3f) << onObject;
    }
    // The tilt separates the two spaces: own Z and world Z no longer coincide, so a turn about the
    // wrong one misses the expected rotation. Without the tilt both would look the same.
    const engine::Quaternion tilted = engine::Quaternion::Euler(90.f, 0.f, 0.f);
    auto* own = GameObject::Create("DeltaRotator");
    own->transform()->setRotation(tilted);
    own->AddComponent<lh::DeltaRotator>()->degreesPerSecond = Vector3(0.f, 0.f, 90.f);
    auto* world = GameObject::Create("Spinner");
    world->transform()->setRotation(tilted);
    auto* spinner = world->AddComponent<lh::ShowcaseOrbitRotator>();
    // Only Z is left to turn, so that a single axis explains the result.
    spinner->spinX = spinner->spinY = 0.f;
    spinner->spinZ = 1.f;
    spinner->orbit = true; // without a pivot it spins in place
    Step(1, 0.25f);
    // A turn about the own axis is multiplied on the right of the tilt: 90 degrees per second x
    // 0.25 s = 22.5 degrees.
    EXPECT_LT(engine::Quaternion::Angle(own->transform()->rotation(), tilted * engine::Quaternion::Euler(0, 0, 22.5f)),
              0.01f);
    // A turn about the world axis is multiplied on the left. Here a spin of 1 gives 12.5 degrees
    // in 0.25 s, which is 50 degrees per second for each unit of spin.
    EXPECT_LT(
        engine::Quaternion::Angle(world->transform()->rotation(), engine::Quaternion::Euler(0, 0, 12.5f) * tilted),
        0.01f);
}

TEST_F(SceneEffectsTest, OrbitTurnsAboutWorldZThroughThePivot) {
    auto* pivot = GameObject::Create("Pivot");
    pivot->transform()->setPosition(Vector3(1.f, 0.f, 0.f));
    auto* go = GameObject::Create("Orbiter");
    go->transform()->setPosition(Vector3(2.f, 0.f, 0.f));
    auto* rotator = go->AddComponent<lh::ShowcaseOrbitRotator>();
    rotator->orbit = true;
    rotator->pivot = pivot;
    // When orbiting, the value counts as plain degrees per second, without the factor 50 of the
    // spin in place: 180 x 0.25 s = 45 degrees.
    rotator->spinZ = 180.f;
    Step(1, 0.25f);
    // Both the cosine and the sine of 45 degrees. The orbiter starts 1 to the right of the pivot
    // at (1, 0, 0), so it ends at (1 + c, c, 0).
    const float c = std::sqrt(0.5f);
    EXPECT_NEAR((go->transform()->position() - Vector3(1.f + c, c, 0.f)).magnitude(), 0.f, 1e-4f);
}

TEST_F(SceneEffectsTest, ShaderSeedGoesToTheRenderersOwnMaterialOrTheImages) {
    engine::Random::InitState(5);
    const int seed = engine::Random::Range(0, 1000);
    engine::Random::InitState(5);
    auto* sprite = GameObject::Create("Sprite");
    auto* renderer = RightHalfSprite(sprite);
    // Kept before the component runs, because the seed goes to the renderer's own copy and the
    // checks below need the original to show that it is a different, unchanged material.
    const auto shared = renderer->sharedMaterial();
    sprite->AddComponent<lh::RandomShaderSeed>();
    Step();
    EXPECT_EQ(renderer->material()->GetFloat(lh::RandomShaderSeed::randomSeedProperty), static_cast<float>(seed));
    EXPECT_NE(renderer->material(), shared);
    EXPECT_EQ(shared->GetFloat(lh::RandomShaderSeed::randomSeedProperty), 0.f);

    auto* image = GameObject::Create("Image")->AddComponent<engine::Image>();
    image->material = std::make_shared<engine::Material>("UI/Default");
    image->gameObject()->AddComponent<lh::RandomShaderSeed>();
    // Two failing cases: Bare has neither a renderer nor an image, and Plain has an image with no
    // material set. Each error names its object, and the total of 2 shows that the two valid
    // objects logged none.
    GameObject::Create("Bare")->AddComponent<lh::RandomShaderSeed>();
    GameObject::Create("Plain")->AddComponent<engine::Image>()->gameObject()->AddComponent<lh::RandomShaderSeed>();
    Step();
    EXPECT_GE(image->material->GetFloat(lh::RandomShaderSeed::randomSeedProperty), 0.f);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Bare"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Plain"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

TEST_F(SceneEffectsTest, BillboardTurnsAboutTheVerticalTowardsTheRenderingCamera) {
    auto* board = GameObject::Create("Board");
    board->AddComponent<lh::BillboardToCamera>();
    auto* camGo = GameObject::Create("Camera");
    camGo->transform()->setPosition(Vector3(10.f, 5.f, 0.f));
    auto* camera = camGo->AddComponent<engine::Camera>();
    // No Step is run: rendering the camera is what turns the board. The camera's height of 5 is
    // left out of the direction, which gives (1, 0, 0); with it, forward would be about (0.89,
    // 0.45, 0).
    camera->Render();
    const Vector3 forward = board->transform()->forward();
    EXPECT_NEAR(forward.x, 1.f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.f, 1e-5f);
}

TEST_F(SceneEffectsTest, ShadowDistanceAndFollowerApply) {
    auto* go = GameObject::Create("Setter");
    go->AddComponent<lh::ShadowDistanceSetter>();
    auto* target = GameObject::Create("Target")->transform();
    target->setPosition(Vector3(3.f, 4.f, 5.f));
    go->AddComponent<lh::PositionFollower>()->target = target;
    Step();
    EXPECT_EQ(engine::QualitySettings::shadowDistance(), 2000.f);
    engine::RenderSettings::setSkybox(std::make_shared<engine::Material>("Skybox/Procedural"));
    EXPECT_EQ(go->transform()->position(), Vector3(3.f, 4.f, 5.f));
}

// The project-wide settings a scene changed are back to their defaults in the next test.
TEST_F(SceneEffectsTest, SettingsStartFromTheirDefaultsAfterAReset) {
    // The value differs from the default of 150, so the check after the reset cannot pass by
    // accident.
    engine::QualitySettings::setShadowDistance(5.f);
    engine::RenderSettings::setSkybox(std::make_shared<engine::Material>("Skybox/Procedural"));
    engine::Runtime::Reset();
    EXPECT_EQ(engine::QualitySettings::shadowDistance(), 150.f);
    EXPECT_EQ(engine::RenderSettings::skybox(), nullptr);
}

TEST_F(SceneEffectsTest, ShuffleDrawsFromTheRemainingRangeAndSkipsShortLists) {
    engine::Random::InitState(7);
    // A list with one element must not use up a draw, or it would shift the later results of a
    // seeded sequence.
    const auto before = engine::Random::state();
    std::vector<int> one{5};
    lh::ListUtility::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_TRUE(engine::Random::state() == before);

    // The same draws, replayed by hand: j from [i, n) for i = 0 .. n - 2.
    engine::Random::InitState(11);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // Five draws serve six elements, since the last one has no partner left. A draw of j = i is
    // allowed and leaves the element where it is.
    for (int i = 0; i < 5; ++i) {
        const int j = engine::Random::Range(i, 6);
        ASSERT_GE(j, i);
        ASSERT_LT(j, 6);
        std::swap(expected[i], expected[j]);
    }
    engine::Random::InitState(11);
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    // The shuffle itself happens inside this check, which also pins that the same list is returned
    // and not a copy; the comparison below depends on it having run.
    EXPECT_EQ(&lh::ListUtility::Shuffle(list), &list);
    EXPECT_EQ(list, expected);
}

TEST_F(SceneEffectsTest, RemoveNullsKeepsTheOrderOfTheRest) {
    int a = 1, b = 2, c = 3;
    // Nulls stand at the front, at the end and side by side in the middle; a loop that steps on
    // after erasing would miss the second of a neighbouring pair.
    std::vector<int*> list{nullptr, &a, nullptr, nullptr, &b, &c, nullptr};
    lh::ListUtility::RemoveNulls(list);
    EXPECT_EQ(list, (std::vector<int*>{&a, &b, &c}));
}

TEST_F(SceneEffectsTest, ScreenshotSkipsExistingFilesAndWritesAPngOfScreenSize) {
    lh::test::TempDir dir;
    // The working directory belongs to the whole process, and the hotkey writes to a relative
    // name. It is moved into the temporary folder for the shot and put back before the first
    // ASSERT, which would leave the test early.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::vector<uint8_t> taken{1, 2, 3};
    engine::File::WriteAllBytes("Screenshot_1.png", taken);
    engine::File::WriteAllBytes("Screenshot_2.png", taken);
    auto* hotkey = GameObject::Create("Shots")->AddComponent<lh::ScreenshotHotkey>();
    engine::InputDevice::TapKey(lh::ScreenshotHotkey::screenshotKey);
    Step(2);
    // Numbers 1 and 2 are taken, so the counter stops at 3, the number of the file written.
    EXPECT_EQ(hotkey->shotCounter, 3);
    const auto png = engine::File::ReadAllBytes("Screenshot_3.png");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(png.has_value());
    // The starting size is only a placeholder: LoadImage replaces it with the size stored in the
    // PNG.
    engine::Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(*png));
    EXPECT_EQ(picture.width(), engine::Screen::width());
    EXPECT_EQ(picture.height(), engine::Screen::height());
    EXPECT_EQ(hotkey->lastShotPath, "Screenshot_3.png"); // not a platform with a known folder
}

} // namespace
