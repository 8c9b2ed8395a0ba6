// The effect showcase: ring selection and the label, ring layout and turns, the palette blend,
// the one-at-a-time cycler and the camera that follows the selection.
#include "tests/support/EngineTest.h"

#include "platform/input/InputDevice.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene_components/effects/EffectShowcase.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;
using lh::EffectCarousel;
using lh::EffectShowcase;

// Drives the showcase components in a simulated scene: the tests build rings, a cycler or a
// camera, press keys or call methods, advance frames with Step and check the result. Where
// start-up depends on fields, the component is added to an inactive object, filled in and only
// then activated. Ring makes a carousel whose items are child objects, and Tap presses a key and
// gives it two frames to take effect.
class EffectShowcaseTest : public lh::test::EngineTest {
protected:
    EffectCarousel* Ring(const std::string& name, int items) {
        auto* go = GameObject::Create(name);
        // The children exist before the component is added, so they are there whenever the
        // carousel gathers its items.
        for (int i = 0; i < items; ++i) GameObject::Create(name + " item " + std::to_string(i), go->transform());
        return go->AddComponent<EffectCarousel>();
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    void Tap(KeyCode key) {
        engine::InputDevice::TapKey(key);
        Step(2);
    }
};

TEST_F(EffectShowcaseTest, SelectionWrapsAndTheLabelFollows) {
    auto* go = GameObject::Create("Showcase");
    go->SetActive(false);
    auto* showcase = go->AddComponent<EffectShowcase>();
    for (int i = 0; i < 4; ++i) showcase->carousels.push_back(Ring("Ring " + std::to_string(i), 2));
    showcase->spacing = 10.f;
    showcase->label = GameObject::CreateUI("Label")->AddComponent<engine::Text>();
    go->SetActive(true);
    Step();
    EXPECT_EQ(showcase->label->text(), "Ring 0");
    // Rings are stacked upwards by the spacing, so ring 2 sits at 2 x 10.
    ExpectNear(showcase->carousels[2]->transform()->position(), Vector3(0.f, 20.f, 0.f));
    // Up goes back one, so from ring 0 it wraps to the last of the four, 3; S goes forward and
    // wraps to 0 again.
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(showcase->CurrentIndex(), 3);
    EXPECT_EQ(showcase->label->text(), "Ring 3");
    Tap(KeyCode::S);
    EXPECT_EQ(showcase->CurrentIndex(), 0);
    EXPECT_EQ(showcase->label->text(), "Ring 0");
    // Only the first pair that is down acts: a turn and a selection together only turn.
    engine::InputDevice::TapKey(KeyCode::D);
    engine::InputDevice::TapKey(KeyCode::DownArrow);
    Step(2);
    EXPECT_EQ(showcase->CurrentIndex(), 0);
    EXPECT_EQ(showcase->carousels[0]->currentItem, 1);
}

TEST_F(EffectShowcaseTest, ItemsSitOnTheRingAndFiveTurnsComeFullCircle) {
    auto* four = Ring("Four", 4);
    four->transform()->setPosition(Vector3(0.f, 7.f, 0.f));
    auto* five = Ring("Five", 5);
    Step();
    // Item 0 sits on the -z side and each next one a quarter turn further, at radius 40 about the
    // ring's own position, hence the 7 in y.
    const Vector3 expected[] = {{0.f, 7.f, -40.f}, {40.f, 7.f, 0.f}, {0.f, 7.f, 40.f}, {-40.f, 7.f, 0.f}};
    for (int i = 0; i < 4; ++i) ExpectNear(four->items[static_cast<size_t>(i)]->position(), expected[i]);

    const engine::Quaternion start = five->targetRotation;
    for (int i = 0; i < 4; ++i) five->Turn(1);
    EXPECT_EQ(five->currentItem, 4);
    // One turn of five items is 360 / 5 = 72 degrees. Four turns make 288, and Angle gives the
    // shorter way round, which is 72 again.
    EXPECT_NEAR(engine::Quaternion::Angle(start, five->targetRotation), 72.f, 1e-2f);
    five->Turn(1);
    EXPECT_EQ(five->currentItem, 0);
    EXPECT_NEAR(engine::Quaternion::Angle(start, five->targetRotation), 0.f, 1e-2f);
    five->Turn(-1);
    EXPECT_EQ(five->currentItem, 4);
    // The ring itself eases towards the goal.
    Step(120);
    EXPECT_NEAR(engine::Quaternion::Angle(five->transform()->rotation(), five->targetRotation), 0.f, 1e-1f);
}

TEST_F(EffectShowcaseTest, EmptyRingAndEmptyShowcaseDoNothing) {
    auto* empty = Ring("Empty", 0);
    auto* go = GameObject::Create("Showcase");
    auto* showcase = go->AddComponent<EffectShowcase>();
    Step();
    // With no items there is no angle per item to turn by, so the goal has to stay at identity.
    empty->Turn(1);
    EXPECT_EQ(empty->currentItem, 0);
    EXPECT_EQ(empty->targetRotation, engine::Quaternion::identity());
    // An index cannot wrap over zero rings, so both the call and the key must leave it at 0.
    showcase->Select(1);
    engine::InputDevice::TapKey(KeyCode::UpArrow);
    Step(2);
    EXPECT_EQ(showcase->CurrentIndex(), 0);
}

TEST_F(EffectShowcaseTest, AFastBlendJumpsToThePaletteRotatedBySelection) {
    auto* go = GameObject::Create("Showcase");
    go->SetActive(false);
    auto* showcase = go->AddComponent<EffectShowcase>();
    showcase->carousels = {Ring("A", 1), Ring("B", 1)};
    auto* background = GameObject::CreateUI("Background");
    auto material = std::make_shared<engine::Material>("UI/Default");
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    // The four colours are in place before the showcase starts, since the result is expected to be
    // these same colours shifted.
    for (size_t k = 0; k < 4; ++k) material->SetColor(EffectShowcase::colourProperties[k], colours[k]);
    background->AddComponent<engine::Image>()->material = material;
    showcase->background = background;
    showcase->colourBlendSpeed = 60.f; // one frame of 1/60 s is a whole blend
    go->SetActive(true);
    Step();
    showcase->Select(1);
    Step();
    // With ring 1 selected, property k ends on colour k + 1 and the last takes the first: red,
    // green, blue, yellow become green, blue, yellow, red.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(material->GetColor(EffectShowcase::colourProperties[k]), colours[(k + 1) % 4]);
}

TEST_F(EffectShowcaseTest, CyclerShowsEachChildForItsShareOfTheRound) {
    auto* cameraGo = GameObject::Create("Main Camera");
    // The cycler is given no camera and has to find this one itself; the tag marks it as the main
    // one.
    cameraGo->setTag("MainCamera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.f;
    auto* go = GameObject::Create("Cycler");
    go->SetActive(false);
    std::vector<GameObject*> children;
    for (int i = 0; i < 3; ++i) children.push_back(GameObject::Create("Effect " + std::to_string(i), go->transform()));
    children[1]->transform()->setLocalPosition(Vector3(3.f, 0.f, 0.f));
    auto* cycler = go->AddComponent<lh::EffectCycler>();
    cycler->cycleInterval = 6.f;
    go->SetActive(true);
    Step(1, 0.25f);
    // The 6 s are divided by 4, not by 3: the cycler's own object counts as an item, which is also
    // why a cycler without children has one item.
    EXPECT_FLOAT_EQ(cycler->cycleInterval, 1.5f);
    EXPECT_EQ(camera->fieldOfView, 60.f);
    EXPECT_EQ(children[1]->transform()->localPosition(), Vector3());
    // One character per child, 1 for active, so 010 says both that the second child shows and that
    // the others do not.
    auto shown = [&] {
        std::string s;
        for (auto* c : children) s += c->activeSelf() ? '1' : '0';
        return s;
    };
    std::vector<std::string> seen;
    for (int frame = 0; frame < 24; ++frame) { // 6 s in quarter seconds: one showing per 1.5 s
        // Recorded before the step, so the first entry is the state left by the start-up step
        // above.
        seen.push_back(shown());
        Step(1, 0.25f);
    }
    const std::vector<std::string> expected = {"100", "100", "100", "100", "100", "100", "010", "010",
                                               "010", "010", "010", "010", "001", "001", "001", "001",
                                               "001", "001", "100", "100", "100", "100", "100", "100"};
    // Each child shows for six frames of 0.25 s, then the first comes straight back: the cycler's
    // own entry takes no turn of its own.
    EXPECT_EQ(seen, expected);
}

TEST_F(EffectShowcaseTest, CyclerAloneWaitsWithoutSpinning) {
    auto* cycler = GameObject::Create("Alone")->AddComponent<lh::EffectCycler>();
    cycler->cycleInterval = 1.f;
    // Ten steps cover 2.5 s, more than two intervals. A loop that went on without waiting when
    // there is no child to show would never return from here.
    Step(10, 0.25f);
    EXPECT_EQ(cycler->items.size(), 1u);
}

TEST_F(EffectShowcaseTest, CameraFollowsTheSelectionFromTheFrameAfterItsStart) {
    auto* showcaseGo = GameObject::Create("Showcase");
    showcaseGo->SetActive(false);
    auto* showcase = showcaseGo->AddComponent<EffectShowcase>();
    showcase->carousels = {Ring("A", 1), Ring("B", 1)};
    showcase->spacing = 10.f;
    auto* target = GameObject::Create("Target")->transform();
    target->setPosition(Vector3(1.f, 0.f, 0.f));
    auto* cam = GameObject::Create("Camera");
    cam->transform()->setPosition(Vector3(1.f, 2.f, -5.f));
    auto* follow = cam->AddComponent<lh::ShowcaseCameraFollow>();
    follow->followTarget = target;
    follow->showcase = showcase;
    // At 1/60 s a frame, a rate of 60 closes the whole distance in one frame, so a single step is
    // enough before the position is checked.
    follow->followRate = 60.f;
    showcaseGo->SetActive(true);
    Step();
    EXPECT_FALSE(follow->following);
    target->setPosition(Vector3(2.f, 0.f, 0.f));
    Step();
    EXPECT_TRUE(follow->following);
    showcase->Select(1);
    Step();
    // x has followed the target to 2, y is the height of ring 1, 1 x 10, without the camera's
    // starting height of 2 added, and z is still -5.
    ExpectNear(cam->transform()->position(), Vector3(2.f, 10.f, -5.f));
}

TEST_F(EffectShowcaseTest, LookAlongWorldZFacesForward) {
    auto* go = GameObject::Create("Face");
    // A quarter turn about y points forward along x, so the component has something to undo.
    go->transform()->setRotation(engine::Quaternion::Euler(0.f, 90.f, 0.f));
    go->AddComponent<lh::LookAlongWorldZ>();
    Step();
    ExpectNear(go->transform()->forward(), Vector3(0.f, 0.f, 1.f));
}

} // namespace
