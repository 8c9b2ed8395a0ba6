// Buttons, toggles and groups, canvas groups and clamped values.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using engine::Button;
using engine::GameObject;
using engine::Toggle;
using engine::ToggleGroup;

// Drives UI controls from code, without a pointer, and checks their state together with the
// notifications they send. Listeners write into local counters, vectors or strings, so a test can
// compare both the number and the order of calls. The cases cover presses blocked by groups or
// inactivity, toggles that share a group, clamped setters, sprite bounds and the selection kept by
// the event system.
class Controls : public EngineTest {};

TEST_F(Controls, ButtonOnClickFromCodeWorksWhileInactiveButAPressNeedsActiveAndInteractable) {
    GameObject* root = GameObject::CreateUI("Root");
    Button* button = GameObject::CreateUI("Ok", root->transform())->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    button->Press();
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    button->Press();
    EXPECT_EQ(clicks, 1);
    button->setInteractable(true);

    auto* group = root->AddComponent<engine::CanvasGroup>();
    // The group sits on the root, so it blocks the button from above while the button's own flag
    // stays true.
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    button->Press();
    EXPECT_EQ(clicks, 1);
    auto* own = button->gameObject()->AddComponent<engine::CanvasGroup>();
    // The button's own group stops the parent's setting from reaching it, although the root group
    // is still not interactable.
    own->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
    // Restored so that the inactive root is the one reason left for the next press to do nothing.
    group->interactable = true;

    root->SetActive(false);
    button->Press();
    EXPECT_EQ(clicks, 1);
    // Invoke goes straight to the listeners, past the checks that Press makes, so the count rises
    // to 2.
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, ToggleNotifiesOnRealChangesOnly) {
    Toggle* t = GameObject::CreateUI("T")->AddComponent<Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    t->setIsOn(true); // already on
    t->setIsOn(false);
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn());
    t->Press();
    // The first false comes from setIsOn(false); the second from Press, which flips the toggle
    // that was silently put back on.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(Controls, AGroupKeepsOneToggleOnUnlessAllAreSwitchedOff) {
    ToggleGroup* group = GameObject::CreateUI("Group")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::string calls;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = GameObject::CreateUI("T" + std::to_string(i), group->transform())->AddComponent<Toggle>();
        // Set silently and before joining the group, so the group starts with toggle 0 as its
        // single one on. The listener comes last, which keeps the set-up out of calls.
        t->SetIsOnWithoutNotify(i == 0);
        t->setGroup(group);
        t->onValueChanged.AddListener([&calls, i](bool v) { calls += std::to_string(i) + (v ? "+ " : "- "); });
        toggles.push_back(t);
    }
    toggles[2]->setIsOn(true);
    // The order matters: the toggle that loses its place reports first, then the new one.
    EXPECT_EQ(calls, "0- 2+ ");
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);

    calls.clear();
    toggles[2]->setIsOn(false); // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(calls, "");

    // Unlike setIsOn(false) on the last toggle, this call gets past the keep-one rule; its
    // argument decides whether listeners hear of it.
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(calls, "");
    toggles[1]->SetIsOnWithoutNotify(true);
    group->SetAllTogglesOff(true);
    EXPECT_EQ(calls, "1- ");
    // Switching all off leaves the group's own setting as it was.
    EXPECT_FALSE(group->allowSwitchOff);
}

TEST_F(Controls, ClampedValues) {
    GameObject* go = GameObject::CreateUI("Img");
    auto* image = go->AddComponent<engine::Image>();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    const std::vector<std::pair<float, float>> cases = {{-0.5f, 0.f}, {0.25f, 0.25f}, {1.5f, 1.f}};
    for (auto [in, out] : cases) {
        image->setFillAmount(in);
        group->setAlpha(in);
        EXPECT_FLOAT_EQ(image->fillAmount(), out);
        EXPECT_FLOAT_EQ(group->alpha(), out);
    }
    image->sprite = engine::Sprite::Create(nullptr, engine::Rect(0, 0, 64, 32), engine::Vector2(0.5f, 0.5f));
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, 64.f);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().height, 32.f);
}

TEST(SpriteBounds, SpanTheRectInUnitsAroundThePivot) {
    // No pixels per unit are given, and 200 by 100 pixels come out as 2 by 1 units, so the default
    // is 100.
    auto centred = engine::Sprite::Create(nullptr, engine::Rect(0, 0, 200, 100), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(centred->bounds().center, engine::Vector3(0, 0, 0));
    EXPECT_EQ(centred->bounds().size(), engine::Vector3(2, 1, 0));
    // At 50 pixels per unit the size is 4 by 2. The pivot is the upper-left corner, so the centre
    // lies half a width right and half a height down, at (2, -1).
    auto corner = engine::Sprite::Create(nullptr, engine::Rect(0, 0, 200, 100), engine::Vector2(0, 1), 50.f);
    EXPECT_EQ(corner->bounds().center, engine::Vector3(2, -1, 0));
    EXPECT_EQ(corner->bounds().size(), engine::Vector3(4, 2, 0));
}

TEST_F(Controls, SelectionTellsTheOldAndNewObjectAndTurningOffTheSelectedClearsIt) {
    auto* es = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    EXPECT_EQ(engine::EventSystem::current(), es);
    Button* a = GameObject::CreateUI("A")->AddComponent<Button>();
    Button* b = GameObject::CreateUI("B")->AddComponent<Button>();
    a->Select();
    EXPECT_EQ(es->currentSelectedGameObject(), a->gameObject());
    b->Select();
    EXPECT_EQ(es->currentSelectedGameObject(), b->gameObject());
    // Losing interactability drops the selection, so b must be the selected one at this point.
    b->setInteractable(false);
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    es->setEnabled(false);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
}

} // namespace
} // namespace lh::test
