// The hub player's use of nearby objects: focus by nearest candidate, a press and release on the
// same object by key or on the hover label, and the pending lesson step completed first only when
// the object's target is the pending one.
#include "core/TapInteractionInput.h"
#include "lessons/HoverTooltip.h"
#include "lessons/LessonController.h"
#include "lessons/TargetAsset.h"
#include "platform/input/InputDevice.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/BoxCollider.h"
#include "tests/platform/ui/PointerFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace lh;
using engine::Vector3;
using lh::test::EventLog;

class Probe : public engine::MonoBehaviour, public IInteractable {
public:
    bool Usable = true;
    std::string Prompt;
    std::shared_ptr<TargetAsset> Target;

    ILessonTarget* GetLessonTarget() const override { return Target.get(); }
    engine::Transform* transform() const override { return engine::MonoBehaviour::transform(); }
    bool CanInteract() const override { return Usable; }
    std::string GetPromptText() const override { return Prompt; }
    void OnFocusEnter() override { EventLog::Add(gameObject()->name() + ":enter"); }
    void OnFocusExit() override { EventLog::Add(gameObject()->name() + ":leave"); }
    void Interact() override { EventLog::Add(gameObject()->name() + ":use"); }
};

class TapInput : public lh::test::PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        EventLog::Clear();
        LessonController::Pending = {};
        // Facing +z from the origin; the box reaches from z -1 to 3 and 2 to each side.
        input = engine::GameObject::Create("Player")->AddComponent<TapInteractionInput>();
        input->ReachDistance = 4.f;

        auto* canvas = MakeCanvas("HubCanvas");
        tooltip = canvas->gameObject()->AddComponent<HoverTooltip>();
        label = MakeImage("Label", canvas, {200, 60}, {0, -300});
        tooltip->Root = label;
        MakeImage("MenuButton", canvas, {200, 60}, {0, 300});
    }

    Probe* Object(const std::string& name, Vector3 at, std::string prompt = {}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto* probe = go->AddComponent<Probe>();
        probe->Prompt = prompt.empty() ? name : prompt;
        return probe;
    }
    void Key(bool down) {
        if (down) engine::InputDevice::PressKey(engine::KeyCode::E);
        else engine::InputDevice::ReleaseKey(engine::KeyCode::E);
        Step();
    }
    void ClickAt(engine::Vector2 screen, bool down) {
        engine::InputDevice::SetMousePosition(screen.x, screen.y);
        if (down) engine::InputDevice::PressMouseButton(0);
        else engine::InputDevice::ReleaseMouseButton(0);
        Step();
    }
    engine::Vector2 LabelPoint() const { return {Centre.x, Centre.y - 300}; }
    engine::Vector2 MenuPoint() const { return {Centre.x, Centre.y + 300}; }

    TapInteractionInput* input = nullptr;
    HoverTooltip* tooltip = nullptr;
    engine::GameObject* label = nullptr;
};

TEST_F(TapInput, NearestUsableObjectHoldsTheFocusAndTheLabel) {
    Probe* nearer = Object("A", {0, 0.5f, 1.f}, "Open A");
    Object("B", {0, 0.5f, 2.f}, "Open B");
    Object("Behind", {0, 0.5f, -3.f});
    Step();
    EXPECT_EQ(input->Focused.get(), nearer);
    EXPECT_TRUE(label->activeSelf());

    nearer->Usable = false;
    Step();
    EXPECT_EQ(EventLog::Joined(), "A:enter A:leave B:enter");
    ASSERT_NE(input->Focused.get(), nullptr);
    EXPECT_EQ(input->Focused->GetPromptText(), "Open B");

    input->setInputEnabled(false);
    Step();
    EXPECT_EQ(input->Focused.get(), nullptr);
    EXPECT_FALSE(label->activeSelf());
    Key(true);
    Key(false);
    EXPECT_EQ(EventLog::Joined(), "A:enter A:leave B:enter B:leave") << "nothing is used while input is off";
}

TEST_F(TapInput, KeyUsesOnlyTheObjectFocusedAtPressAndRelease) {
    Probe* a = Object("A", {0, 0.5f, 1.f});
    Object("B", {0, 0.5f, 2.f});
    Step();
    Key(true);
    a->Usable = false; // the focus moves to B before the release
    Key(false);
    EXPECT_EQ(EventLog::Joined(), "A:enter A:leave B:enter");

    Key(true);
    Key(false);
    EXPECT_EQ(EventLog::Joined(), "A:enter A:leave B:enter B:use");
}

TEST_F(TapInput, ClickUsesOnlyOnTheHoverLabel) {
    Object("A", {0, 0.5f, 1.f});
    Step();
    ClickAt(MenuPoint(), true);
    ClickAt(MenuPoint(), false);
    ClickAt({10, 10}, true); // the world, outside every UI element
    ClickAt({10, 10}, false);
    // Pressed on the menu, released on the label: no press on the label, so nothing is used.
    ClickAt(MenuPoint(), true);
    ClickAt(LabelPoint(), false);
    EXPECT_EQ(EventLog::Joined(), "A:enter");

    ClickAt(LabelPoint(), true);
    ClickAt(LabelPoint(), false);
    EXPECT_EQ(EventLog::Joined(), "A:enter A:use");
}

TEST_F(TapInput, PendingCallbackRunsBeforeTheUseOnlyForThePendingTarget) {
    auto door = std::make_shared<TargetAsset>("Door", 0, 0);
    Probe* target = Object("Target", {0, 0.5f, 1.f});
    target->Target = door;
    Probe* other = Object("Other", {1.5f, 0.5f, 2.5f});
    other->Target = std::make_shared<TargetAsset>("Door", 0, 0); // equal by value, not the same target
    LessonController::Pending.Target = door;
    LessonController::Pending.Callback = [] { EventLog::Add("step-done"); };
    Step();
    Key(true);
    Key(false);
    EXPECT_EQ(EventLog::Joined(), "Target:enter step-done Target:use");

    EventLog::Clear();
    target->Usable = false;
    Step();
    Key(true);
    Key(false);
    EXPECT_EQ(EventLog::Joined(), "Target:leave Other:enter Other:use");

    // A callback published without a target is completed by no target-less object.
    EventLog::Clear();
    other->Target.reset();
    LessonController::Pending.Target.reset();
    Key(true);
    Key(false);
    EXPECT_EQ(EventLog::Joined(), "Other:use");
}

TEST_F(TapInput, ObjectDestroyedWhileFocusedGetsNoLeaveCall) {
    Probe* a = Object("A", {0, 0.5f, 1.f});
    Step();
    engine::Object::Destroy(a->gameObject());
    Step(2);
    EXPECT_EQ(input->Focused.get(), nullptr);
    EXPECT_EQ(EventLog::Joined(), "A:enter");
    EXPECT_FALSE(label->activeSelf());
}

} // namespace
