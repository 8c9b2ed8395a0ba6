// Small hub scene components: the row layout in world space, the toggle's sprite swap at start,
// on and off, the click relay and the keyed reveal.
#include "core/GameSignals.h"
#include "hub/ButtonClickRelay.h"
#include "hub/KeyedChildReveal.h"
#include "hub/ObjectRowLayout.h"
#include "hub/ToggleSpriteSwap.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds small hub components in code, wires their public fields by hand and reads back what they
// did. Where the work happens at start, the wiring comes first and Step() then lets the component
// run; the relay and reveal tests call in directly and expect the effect before the call returns.
// The toggle tests share MakeSwap and tell sprites apart by object identity rather than by name.
// GameSignals is static, outside the fixture, so the test that listens to it resets it first.
class SmallSceneComponents : public lh::test::EngineTest {};

// Items 0 and 2 hang under moved, 1 and 3 under turned, so one local position gives two world
// places: (6, 4, 0) and, with the scale of 2, (7, 5, 1). A layout that wrote local positions would
// carry these parents along and miss x = 0, 2, 4, 6 with y and z at zero.
TEST_F(SmallSceneComponents, TheRowStandsAlongWorldXWhateverTheParents) {
    auto* layout = GameObject::Create("Row")->AddComponent<lh::ObjectRowLayout>();
    auto* moved = GameObject::Create("Moved");
    moved->transform()->setPosition(Vector3(5.f, 3.f, -1.f));
    auto* turned = GameObject::Create("Turned", moved->transform());
    turned->transform()->setLocalScale(Vector3(2.f, 2.f, 2.f));
    for (int i = 0; i < 4; ++i) {
        GameObject* parent = i % 2 ? turned : moved;
        auto* item = GameObject::Create("Item", parent->transform());
        item->transform()->setLocalPosition(Vector3(1.f, 1.f, 1.f));
        layout->Objects.emplace_back(item);
    }
    Step();
    for (int i = 0; i < 4; ++i) {
        Vector3 at = layout->Objects[static_cast<size_t>(i)]->transform()->position();
        EXPECT_NEAR(at.x, 2.f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_NEAR(at.y, 0.f, 1e-4f) << i;
        EXPECT_NEAR(at.z, 0.f, 1e-4f) << i;
    }
}

class RecordingSwap : public lh::ToggleSpriteSwap {
public:
    // Holds one entry for a call of the hook, in order, so a test can also prove that no call
    // came.
    std::vector<bool> told;

protected:
    void OnToggled(bool on) override { told.push_back(on); }
};

struct SwapParts {
    RecordingSwap* swap;
    engine::Toggle* toggle;
    engine::Image* first;
    engine::Image* second;
    std::shared_ptr<engine::Sprite> firstOn, secondOn, firstOff, secondOff, scene;
};

// The toggle gets its state before the swap exists, so startOn is a state found at start and not a
// change the swap hears. The sprite fields may be filled after AddComponent because the caller has
// yet to call Step(). Five distinct sprites, the scene's own among them, let a pointer comparison
// tell which one is shown.
SwapParts MakeSwap(bool startOn) {
    SwapParts p;
    p.firstOn = std::make_shared<engine::Sprite>("FirstOn");
    p.secondOn = std::make_shared<engine::Sprite>("SecondOn");
    p.firstOff = std::make_shared<engine::Sprite>("FirstOff");
    p.secondOff = std::make_shared<engine::Sprite>("SecondOff");
    p.scene = std::make_shared<engine::Sprite>("AsAuthored");
    auto* go = GameObject::Create("Switch");
    p.toggle = go->AddComponent<engine::Toggle>();
    p.toggle->setIsOn(startOn);
    p.first = GameObject::Create("A")->AddComponent<engine::Image>();
    p.second = GameObject::Create("B")->AddComponent<engine::Image>();
    p.first->sprite = p.scene;
    p.second->sprite = p.scene;
    p.swap = go->AddComponent<RecordingSwap>();
    p.swap->FirstImage = p.first;
    p.swap->SecondImage = p.second;
    p.swap->FirstOnSprite = p.firstOn;
    p.swap->SecondOnSprite = p.secondOn;
    p.swap->FirstOffSprite = p.firstOff;
    p.swap->SecondOffSprite = p.secondOff;
    return p;
}

TEST_F(SmallSceneComponents, AToggleOnAtStartShowsTheOnSprites) {
    SwapParts p = MakeSwap(true);
    Step();
    EXPECT_EQ(p.first->sprite, p.firstOn);
    EXPECT_EQ(p.second->sprite, p.secondOn);
    // Exactly one entry: the start reports the on state once.
    EXPECT_EQ(p.swap->told, std::vector<bool>{true});
}

TEST_F(SmallSceneComponents, AToggleOffAtStartKeepsTheSceneSpritesThenFollowsTheToggle) {
    SwapParts p = MakeSwap(false);
    Step();
    EXPECT_EQ(p.first->sprite, p.scene);
    EXPECT_EQ(p.second->sprite, p.scene);
    // An off toggle at start leaves both the images and the hook alone, so the off sprites appear
    // only after a real change to off.
    EXPECT_TRUE(p.swap->told.empty());
    // No Step() follows, so the swap has to happen inside setIsOn.
    p.toggle->setIsOn(true);
    EXPECT_EQ(p.first->sprite, p.firstOn);
    EXPECT_EQ(p.second->sprite, p.secondOn);
    p.toggle->setIsOn(false);
    EXPECT_EQ(p.first->sprite, p.firstOff);
    EXPECT_EQ(p.second->sprite, p.secondOff);
    EXPECT_EQ(p.swap->told, (std::vector<bool>{true, false}));
}

} // namespace

namespace {

TEST_F(SmallSceneComponents, TheClickRelayPassesClicksOnAndIgnoresThemUnsubscribed) {
    auto* button = GameObject::Create("Button")->AddComponent<engine::Button>();
    GameObject* holder = GameObject::Create("Relay");
    // The relay is added while its holder is inactive, so Button is already set when the relay
    // wakes.
    holder->SetActive(false);
    auto* relay = holder->AddComponent<lh::ButtonClickRelay>();
    relay->Button = button;
    holder->SetActive(true);
    button->onClick.Invoke(); // nobody listening: nothing
    int clicks = 0;
    relay->Clicked = engine::Action<>([&] { ++clicks; });
    button->onClick.Invoke();
    // One and not two: the click made before Clicked was set is dropped, not kept for the later
    // subscriber.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SmallSceneComponents, TheKeyedRevealAnnouncesItsKeyAndShowsItsChildrenOnlyForIt) {
    lh::GameSignals::ResetSignals();
    std::vector<std::string> heard;
    lh::GameSignals::Message->AddListener([&](std::string text) { heard.push_back(text); });
    auto* reveal = GameObject::Create("Chest")->AddComponent<lh::KeyedChildReveal>();
    reveal->Key = "gold";
    std::vector<GameObject*> children;
    for (const char* name : {"Coin", "Gem"}) {
        children.push_back(GameObject::Create(name, reveal->transform()));
        // Hidden beforehand, so an active child further down is the work of Reveal.
        children.back()->SetActive(false);
    }
    reveal->Announce();
    EXPECT_EQ(heard, std::vector<std::string>{std::string(lh::KeyedChildReveal::AnnouncePrefix) + "gold"});
    // Near misses in case, in trailing space and an empty key: the match has to be exact.
    for (const char* other : {"Gold", "gold ", ""}) {
        reveal->Reveal(other);
        for (GameObject* child : children) EXPECT_FALSE(child->activeSelf()) << other;
    }
    reveal->Reveal("gold");
    for (GameObject* child : children) EXPECT_TRUE(child->activeSelf());
}

} // namespace
