// The movers, the rotator, the texture and UI scrollers, the light fade, the random pitch and the
// bounds utility.
#include "tests/support/EngineTest.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/input/InputDevice.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "scene_components/effects/BoundsUtility.h"
#include "scene_components/effects/LightAndPitchEffects.h"
#include "scene_components/effects/MaterialPropertyAnimator.h"
#include "scene_components/effects/RigidbodyMovers.h"
#include "scene_components/effects/SimpleRotator.h"
#include "scene_components/effects/UiMotionLoops.h"

namespace {

using engine::GameObject;
using engine::InputDevice;
using engine::Vector2;
using engine::Vector3;

// It is both a component and an input blocker, so a test can add it to the mover's object, assign
// it to the reader and flip the answer between frames.
class Blocker : public engine::MonoBehaviour, public lh::IInputBlocker {
public:
    bool blocked = false;
    bool IsBlocked() const override { return blocked; }
};

class MoversAndEffectsTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With this fixed step, a frame of 0.02 s covers one physics step, and the expected
        // distances and speeds below are worked out from that.
        engine::Time::setFixedDeltaTime(0.02f);
    }
};

TEST_F(MoversAndEffectsTest, SetInputXOverridesSetInputForGoodAndMovesInTheFixedStep) {
    auto* go = GameObject::Create("Mover");
    auto* body = go->AddComponent<engine::Rigidbody>();
    // A kinematic body ignores gravity and forces, so the distance measured comes from the mover
    // alone.
    body->isKinematic = true;
    auto* mover = go->AddComponent<lh::RigidbodyMover>();
    mover->SetInput(Vector2(0.3f, 0.4f));
    EXPECT_FLOAT_EQ(mover->inputY, 0.4f);
    // From this call on, SetInput is ignored for both axes: inputY keeps 0.4 and does not become
    // -1. The single-axis setters still work, as SetInputY shows below.
    mover->SetInputX(0.5f);
    mover->SetInput(Vector2(-1.f, -1.f));
    EXPECT_FLOAT_EQ(mover->inputX, 0.5f);
    EXPECT_FLOAT_EQ(mover->inputY, 0.4f);
    mover->SetInputY(0.f);
    Step(1, 0.02f);
    // Input 0.5 at speed 50 over one step of 0.02 s moves the body by 0.5. The z stays at 0
    // because inputY was set to 0 before the step.
    EXPECT_NEAR(go->transform()->position().x, 0.5f * 50.f * 0.02f, 1e-5f);
    EXPECT_NEAR(go->transform()->position().z, 0.f, 1e-6f);
}

TEST_F(MoversAndEffectsTest, TheReaderFeedsTheMoverUnlessBlockedAndJumpsOnTheButtonsRelease) {
    auto* go = GameObject::Create("Mover");
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Without gravity, the upward speed at the end can come only from the jump.
    body->useGravity = false;
    auto* mover = go->AddComponent<lh::RigidbodyMover>();
    auto* reader = go->AddComponent<lh::InputAxisReader>();
    auto* blocker = go->AddComponent<Blocker>();
    reader->mover = mover;
    reader->inputBlocker = blocker;
    InputDevice::SetAxis(lh::MoverInput::axisX, 1.f);
    InputDevice::SetAxis(lh::MoverInput::axisY, -0.5f);
    // While blocked, the reader does not pass on the axes, so the mover keeps its starting input
    // of 0 although the X axis is at 1.
    blocker->blocked = true;
    Step();
    EXPECT_EQ(mover->inputX, 0.f);
    blocker->blocked = false;
    Step();
    EXPECT_EQ(mover->inputX, 1.f);
    EXPECT_EQ(mover->inputY, -0.5f);
    // Both the axes and the input stored in the mover are set to zero, so the jump starts with no
    // movement left over.
    InputDevice::ClearAxis(lh::MoverInput::axisX);
    InputDevice::ClearAxis(lh::MoverInput::axisY);
    mover->SetInput(Vector2(0.f, 0.f));

    InputDevice::TapKey(engine::KeyCode::Space);
    Step(1, 0.02f); // down
    EXPECT_EQ(body->velocity.y, 0.f);
    Step(1, 0.02f); // up: the jump force acts over the next fixed step
    Step(1, 0.02f);
    // The jump is a force acting for one fixed step, not a jump in speed: 9.81 * 100 * 0.02 gives
    // 19.62 units per second.
    EXPECT_NEAR(body->velocity.y, 9.81f * 100.f * 0.02f, 1e-3f);
}

TEST_F(MoversAndEffectsTest, TheAxisMoverScalesItsVelocityByTheFrameAsWritten) {
    auto* go = GameObject::Create("Driver");
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    go->AddComponent<lh::AxisRigidbodyMover>();
    InputDevice::SetAxis(lh::MoverInput::axisY, 1.f);
    InputDevice::SetAxis(lh::MoverInput::axisX, 1.f);
    Step(1, 1.f / 60.f);
    // The speed of 50 is multiplied by the frame time before it becomes a velocity, so the result
    // depends on the frame length: 50 / 60 here, but twice that in a frame of 1/30 s.
    EXPECT_NEAR(body->velocity.z, 50.f / 60.f, 1e-4f); // about 0.83 units per second at 60 fps
    // The body also turns in this frame, yet there is no sideways speed. The velocity therefore
    // follows the heading from before the turn, since the turned one would give an x of about
    // 0.012.
    EXPECT_NEAR(body->velocity.x, 0.f, 1e-6f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 50.f / 60.f, 1e-3f);
}

// Space 0 turns about the object's own axes, 1 about the world's, and 2 stands for a value that is
// neither, which leaves the rotation alone.
TEST_F(MoversAndEffectsTest, SimpleRotatorTurnsInSelfOrWorldSpaceOrNotAtAll) {
    struct Case {
        int32_t space;
        Vector3 forward, right;
    };
    // Pitched 90 degrees down first: a quarter turn about Y in self space swings the forward to
    // the side, in world space it spins about the down-pointing forward.
    for (const Case& c : {Case{0, Vector3(1.f, 0.f, 0.f), Vector3(0.f, 1.f, 0.f)},
                          Case{1, Vector3(0.f, -1.f, 0.f), Vector3(0.f, 0.f, -1.f)},
                          Case{2, Vector3(0.f, -1.f, 0.f), Vector3(1.f, 0.f, 0.f)}}) {
        auto* go = GameObject::Create("Rotor");
        go->transform()->setEulerAngles(Vector3(90.f, 0.f, 0.f));
        auto* rotator = go->AddComponent<lh::SimpleRotator>();
        // 360 degrees per second over the single frame of 0.25 s makes the quarter turn that the
        // expected directions are based on.
        rotator->eulerSpeed = Vector3(0.f, 360.f, 0.f);
        rotator->rotationSpace = c.space;
        Step(1, 0.25f);
        // Forward and right are both checked because one is not enough: in world space the forward
        // does not change, and only the right vector shows that the object turned.
        EXPECT_TRUE(go->transform()->forward() == c.forward) << "space " << c.space;
        EXPECT_TRUE(go->transform()->right() == c.right) << "space " << c.space;
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(MoversAndEffectsTest, TextureScrollAdvancesATenthPerSecondAtSpeedThirtyAndWraps) {
    auto* go = GameObject::Create("Scroller");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto asset = std::make_shared<engine::Material>("Standard");
    renderer->setSharedMaterial(asset);
    auto* scroller = go->AddComponent<lh::MaterialPropertyAnimator>();
    scroller->scrollSpeed = 30.f;
    EXPECT_EQ(lh::MaterialPropertyAnimator::Instance.get(), scroller);
    // Ten frames of 0.1 s make one second, and a speed of 30 then gives an offset of 0.1, so the
    // offset grows by speed / 300 per second.
    Step(10, 0.1f);
    EXPECT_NEAR(scroller->offsetX, 0.1f, 1e-5f);
    EXPECT_NEAR(renderer->material()->mainTextureOffset().x, 0.1f, 1e-5f);
    EXPECT_EQ(asset->mainTextureOffset().x, 0.f) << "the renderer's own copy scrolls";
    // One more frame adds 0.01, which takes 0.995 to 1.005. The wrap drops the whole part and
    // keeps 0.005, so the texture does not jump back to 0.
    scroller->offsetX = 0.995f;
    Step(1, 0.1f);
    EXPECT_NEAR(scroller->offsetX, 0.005f, 1e-5f);

    auto* ui = GameObject::CreateUI("Raw");
    auto* raw = ui->AddComponent<engine::RawImage>();
    raw->material = std::make_shared<engine::Material>("UI/Default");
    auto* uiScroller = ui->AddComponent<lh::MaterialPropertyAnimator>();
    // On a RawImage the same rule holds: 300 / 300 * 0.25 s gives 0.25.
    uiScroller->scrollSpeed = 300.f;
    EXPECT_EQ(lh::MaterialPropertyAnimator::Instance.get(), uiScroller) << "the last to wake";
    Step(1, 0.25f);
    EXPECT_NEAR(raw->material->mainTextureOffset().x, 0.25f, 1e-5f);
}

TEST_F(MoversAndEffectsTest, ScrollLoopLeftBringsBothElementsBackAfterOneWidth) {
    auto* parent = GameObject::CreateUI("Strip");
    // This sibling takes index 0, so the band starts at 1. Without it, a copy that always went to
    // the front could not be told from one that takes the band's index.
    GameObject::CreateUI("Before", parent->transform());
    auto* go = GameObject::CreateUI("Band", parent->transform());
    go->AddComponent<engine::Image>();
    auto* loop = go->AddComponent<lh::UiScrollLoop>();
    loop->speed = 30.f;
    loop->width = 100.f;
    // The copy is there only after the first frame, so it must not be read before this Step.
    Step();
    ASSERT_TRUE(loop->copyRectTransform);
    auto* band = loop->rectTransform.get();
    auto* copy = loop->copyRectTransform.get();
    EXPECT_EQ(copy->GetSiblingIndex(), 1) << "the copy takes the element's index and draws before it";
    EXPECT_EQ(band->GetSiblingIndex(), 2);
    // The copy must not carry the loop component, or it would make a copy of itself in turn.
    EXPECT_FALSE(copy->gameObject()->GetComponent<lh::UiScrollLoop>());
    const float startX = band->anchoredPosition().x;
    float lowest = startX;
    // Over 300 frames of 0.5 units the band would travel 150 to the left. With a width of 100 it
    // has to come back once, and the run ends part of the way through the second pass.
    for (int i = 0; i < 60 * 5; ++i) {
        Step();
        lowest = std::min(lowest, band->anchoredPosition().x);
        // The gap must stay at one width in each frame, including the one where both come back.
        // Moving only one of them would open a hole in the strip.
        EXPECT_NEAR(copy->anchoredPosition().x - band->anchoredPosition().x, 100.f, 1e-3f);
    }
    EXPECT_GE(lowest, startX - 100.f - 0.5f - 1e-3f) << "never more than one width and a step left";
    EXPECT_LT(lowest, startX - 99.f);
    EXPECT_GT(band->anchoredPosition().x, startX - 100.f);
    // The sibling, the band and one copy: coming back reuses the same copy and does not create
    // another.
    EXPECT_EQ(parent->transform()->childCount(), 3);
}

TEST_F(MoversAndEffectsTest, DriftWobbleLeavesExactlyOneCopyOneWidthToTheRight) {
    auto* go = GameObject::CreateUI("Cloud");
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    // The copy is placed by this width, so 80 is the x expected for it below.
    rect->setSizeDelta(Vector2(80.f, 20.f));
    go->AddComponent<engine::Image>();
    auto* drift = go->AddComponent<lh::UiDriftWobble>();
    drift->minSpeed = 10.f;
    drift->maxSpeed = 20.f;
    drift->wobbleAmplitude = 5.f;
    Step(120);
    ASSERT_EQ(rect->childCount(), 1);
    auto* copy = dynamic_cast<engine::RectTransform*>(rect->GetChild(0));
    // The copy is a child of the drifting element and moves along with it, so its own anchored
    // position stays at one width and is not touched by the wobble.
    EXPECT_TRUE(copy->anchoredPosition().Equals(Vector2(80.f, 0.f)));
    EXPECT_EQ(copy->childCount(), 0) << "no copy of a copy";
    EXPECT_EQ(engine::FindObjectsOfType<lh::UiDriftWobble>().size(), 1u);
    // The phase grows by 0.01 per frame, which makes 1.2 after 120 frames.
    EXPECT_NEAR(drift->phase, 1.2f, 1e-4f);
    // The speed is drawn at random between the two limits and no seed is set here, so only the
    // range can be checked.
    EXPECT_GE(drift->speed, 10.f);
    EXPECT_LE(drift->speed, 20.f);
    EXPECT_LE(std::abs(rect->anchoredPosition().y), 5.f);
    EXPECT_GE(rect->anchoredPosition().x, -80.f);
}

TEST_F(MoversAndEffectsTest, LightFadeOutRemovesTheLightAfterItsDurationAndKeepsTheObject) {
    auto* go = GameObject::Create("Flash");
    auto* light = go->AddComponent<engine::Light>();
    light->intensity = 3.f;
    go->AddComponent<lh::LightFadeOut>();
    // These references turn false once their object is destroyed. The raw light pointer must not
    // be read after that point, so the later checks use the references.
    engine::Ref<engine::Light> lightRef = light;
    engine::Ref<GameObject> flash = go;
    Step(1, 0.1f);
    // Half the intensity is left after 0.1 s, so the fade is linear and lasts 0.2 s by default.
    EXPECT_NEAR(light->intensity, 1.5f, 1e-5f);
    // The total is now 0.19 s, just short of the duration, so the light must still exist. The next
    // 0.02 s take it to 0.21 s and remove it.
    Step(1, 0.09f);
    EXPECT_TRUE(lightRef);
    Step(1, 0.02f);
    EXPECT_FALSE(lightRef);
    Step();
    EXPECT_TRUE(flash);

    auto* dark = GameObject::Create("Dark");
    // With no light on the object, the component logs a line that ends in the object's name.
    dark->AddComponent<lh::LightFadeOut>();
    Step();
    EXPECT_TRUE(log.Contains(std::string(lh::LightFadeOut::NoLightLog) + "Dark"));
}

TEST_F(MoversAndEffectsTest, RandomPitchStaysWithinTenPercentOverSeededDraws) {
    // The seed fixes all 200 draws, so the checks on the lowest and highest pitch give the same
    // answer in each run.
    engine::Random::InitState(1234);
    float lowest = 10.f, highest = 0.f;
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::Create("Voice");
        auto* source = go->AddComponent<engine::AudioSource>();
        // The source's pitch is set to 2 before the component is added. The range is therefore 10
        // percent of that value, 1.8 to 2.2, and not a fixed band around 1.
        source->setPitch(2.f);
        go->AddComponent<lh::RandomPitch>();
        Step();
        lowest = std::min(lowest, source->pitch());
        highest = std::max(highest, source->pitch());
        engine::Object::DestroyImmediate(go);
    }
    EXPECT_GE(lowest, 1.8f);
    EXPECT_LE(highest, 2.2f);
    // Staying inside the range is not enough, since a pitch that never changed would pass too.
    // These two limits require draws close to both ends.
    EXPECT_LT(lowest, 1.85f) << "the draws spread over the range";
    EXPECT_GT(highest, 2.15f);
}

TEST_F(MoversAndEffectsTest, BoundsComeFromTheLastSourceFoundAndAMissingOneThrows) {
    auto* go = GameObject::Create("Crate");
    go->transform()->setPosition(Vector3(1.f, 2.f, 3.f));
    go->AddComponent<engine::MeshRenderer>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = Vector3(2.f, 4.f, 6.f);
    auto* bounds = go->AddComponent<lh::BoundsUtility>();
    // The object has a renderer and a collider, and the collider wins because it is looked for
    // later.
    EXPECT_EQ(bounds->boundsSource, lh::BoundsSource::Collider);
    EXPECT_TRUE(bounds->Bounds().size() == Vector3(2.f, 4.f, 6.f));
    EXPECT_TRUE(bounds->Bounds().center == Vector3(1.f, 2.f, 3.f));

    // The source was chosen when the component was added and is not chosen again. Once the box is
    // gone, Bounds has to throw and may not fall back to the renderer, which is still there.
    engine::Object::DestroyImmediate(box);
    try {
        (void)bounds->Bounds();
        // Reached only if Bounds returns, so that a missing exception fails the test and does not
        // slip through.
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& e) {
        // The message is built from the prefix, the object's name and the suffix for the missing
        // kind of source, so the log points to the object at fault.
        EXPECT_EQ(std::string(e.what()), std::string(lh::BoundsUtility::MissingSourcePrefix) + "Crate" +
                                             std::string(lh::BoundsUtility::MissingColliderSuffix));
    }

    auto* flat = GameObject::Create("Flat");
    flat->transform()->setPosition(Vector3(4.f, 5.f, 6.f));
    auto* box2d = flat->AddComponent<engine::BoxCollider2D>();
    box2d->setSize(Vector2(2.f, 1.f));
    auto* flatBounds = flat->AddComponent<lh::BoundsUtility>();
    EXPECT_EQ(flatBounds->boundsSource, lh::BoundsSource::Collider2D);
    EXPECT_NEAR(flatBounds->Bounds().center.x, 4.f, 1e-4f);
    EXPECT_NEAR(flatBounds->Bounds().size().x, 2.f, 0.05f);

    // An object with no source at all is not an error: the source is None and the bounds have zero
    // size. Only a source that was found and then lost throws.
    auto* bare = GameObject::Create("Bare")->AddComponent<lh::BoundsUtility>();
    EXPECT_EQ(bare->boundsSource, lh::BoundsSource::None);
    EXPECT_TRUE(bare->Bounds().size() == Vector3::zero());
}

} // namespace
