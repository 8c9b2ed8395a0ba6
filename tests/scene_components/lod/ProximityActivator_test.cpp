// The proximity activator's passes (marking by distance, one switch per step wait, exclusions, the
// sweeper) and the two LOD panels.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"
#include "scene_components/lod/LodDemoPanel.h"
#include "scene_components/lod/LodManager.h"
#include "scene_components/lod/LodSettings.h"
#include "scene_components/lod/LodToggleUi.h"
#include "scene_components/lod/ProximityActivator.h"
#include "tests/scene_components/lod/LodFixture.h"

namespace lh::test {
namespace {

using engine::LogType;
using engine::Time;
using engine::Vector3;

// Runs the proximity activator and the two LOD panels through simulated time and checks what they
// do to scene objects. The activator is a timed routine: a pass marks groups as idle, excluded, to
// switch on or to switch off, then works through them with a wait at each. The tests therefore
// move the clock in steps of this one millisecond and poll for the outcome. Turning
// activationEnabled off replaces the passes with a sweep that switches groups on whatever their
// distance. MarkGroups can also be called directly, which shows the marks with no step in between.
// Panels get their fields by hand before their first step.
constexpr float kMs = 0.001f;

class Activator : public LodTest {
protected:
    // The base set-up runs first, so the camera is made in the scene it prepares.
    void SetUp() override {
        LodTest::SetUp();
        camera = MakeCamera("Camera");
    }
    // The position is set before the component is added, so the activator never measures from the
    // origin when another place was asked for.
    ProximityActivator* MakeActivator(Vector3 at = {}) {
        auto* go = engine::GameObject::Create("Activator");
        go->transform()->setPosition(at);
        return go->AddComponent<ProximityActivator>();
    }
    // Steps whole milliseconds until `done` holds; the time it held, or -1.
    double TimeWhen(const std::function<bool()>& done, float limit = 3.f) {
        // The limit is counted in unscaled seconds from the call. Running out gives -1, which is
        // why callers compare the result with 0.
        const double end = Time::unscaledTimeAsDouble() + limit;
        while (Time::unscaledTimeAsDouble() < end) {
            // Steps before it checks, so even a condition that already holds costs one
            // millisecond, and the time returned is that of the step after which it was first seen
            // to hold.
            Step(1, kMs);
            if (done()) return Time::unscaledTimeAsDouble();
        }
        return -1;
    }
    // Adding a half rounds to the nearest step. A quotient such as 0.3f / 0.001f may land just
    // under 300, and plain truncation would then lose a millisecond.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kMs + 0.5f), kMs); }
    engine::Camera* camera = nullptr;
};

TEST_F(Activator, AGeneratedGroupBeyondItsCullDistanceAndTheExtraRadiusGoesOffAndComesBack) {
    // One unit past the limit: 281 goes off here, while 280 counts as inside further down, so the
    // pair pins the edge to within a unit.
    auto far = MakeModel("Far", {281, 0, 0}, camera);
    Generate(far.group);
    auto* activator = MakeActivator();
    auto* go = far.group->gameObject();
    EXPECT_GT(TimeWhen([&] { return !go->activeSelf(); }), 0);
    // Moving the activator instead of the group shows that distance is measured from the
    // activator; the camera stays where it was.
    activator->transform()->setPosition({1, 0, 0}); // 280 away: inside
    EXPECT_GT(TimeWhen([&] { return go->activeSelf(); }), 0);
    // A further second leaves room for later passes, which must not switch the group off again at
    // 280.
    Wait(1.f);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(activator->Registry(), far.group->ManagerObject()->GetComponent<LodManager>());
    // The plain world distance: the multiplier does not apply.
    LodSettings::DistanceMultiplier = 10.f;
    // With the multiplier worked in, 280 would become 2800 and the group would go off within this
    // second.
    Wait(1.f);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(Activator, GroupsWithoutLevelsOrWithoutCullingAreNeverSwitched) {
    // Never generated, so it has no levels. At 500 it is well beyond the distance at which a
    // culling group with levels goes off.
    auto plain = MakeModel("Plain", {500, 0, 0}, camera);
    auto unculled = MakeModel("Unculled", {500, 0, 0}, camera);
    // Set before generation; this group does have levels, so its cull mode is the one thing that
    // keeps it on.
    unculled.group->cullMode = LodCullMode::None;
    Generate(unculled.group);
    MakeActivator();
    Wait(2.f);
    EXPECT_TRUE(plain.group->gameObject()->activeSelf());
    EXPECT_TRUE(unculled.group->gameObject()->activeSelf());
}

TEST_F(Activator, TenExcludedGroupsMakeAPassOfSevenTenthsAndTheSweeperSwitchesEveryGroupOn) {
    std::vector<engine::GameObject*> objects;
    std::vector<engine::Ref<RuntimeLodGroup>> groups;
    for (int i = 0; i < 10; ++i) {
        auto m = MakeModel("Group " + std::to_string(i), {1000, 0, 0}, camera);
        objects.push_back(m.group->gameObject());
        groups.emplace_back(m.group);
    }
    // The groups need this step to register before the activator looks for them.
    Step(); // registered
    auto* activator = MakeActivator();
    // Assigned before the activator's first step, so that its first pass already knows the
    // exclusions.
    activator->excludedGroups = groups;
    Step(1, kMs); // the activator starts
    const double start = Time::unscaledTimeAsDouble();
    // Switched off by hand so that anything turning them on can be seen. Excluded groups must stay
    // as they are through the pass, and only the sweeper may bring them back.
    for (auto* go : objects) go->SetActive(false);
    // The first pass begins after 0.1 + 0.2 s; mid-way through it the activator turns sweeper.
    Wait(0.3f + 0.35f);
    EXPECT_EQ(activator->States(), std::vector<int>(10, ProximityActivator::Excluded));
    // Turned off 0.35 s into a pass of 0.7 s. The pass still runs to its end, so the first object
    // comes on at 0.3 + 0.7 = 1.0 s after the start and not at 0.65 s.
    activator->activationEnabled = false;
    const double first = TimeWhen([&] { return objects[0]->activeSelf(); });
    EXPECT_NEAR(first - start, 0.3 + 0.7, 0.02);
    // The sweep handles one group per wait: the second is still off at the moment the first comes
    // on, and follows 0.05 s later.
    EXPECT_FALSE(objects[1]->activeSelf());
    const double second = TimeWhen([&] { return objects[1]->activeSelf(); });
    EXPECT_NEAR(second - first, 0.05, 0.005);
    // Waits for the last group so that the first round is over in effect: it comes on nine waits,
    // or 0.45 s, after the first.
    ASSERT_GT(TimeWhen([&] { return objects[9]->activeSelf(); }), 0);

    // The sweep repeats after the pause, whatever the distances.
    objects[0]->SetActive(false);
    const double again = TimeWhen([&] { return objects[0]->activeSelf(); });
    // One round is ten waits of 0.05 s plus a pause of 0.2 s, so the first object gets its next
    // turn 0.7 s after its last. The tolerance is wider than for a single wait because many waits
    // add up here.
    EXPECT_NEAR(again - first, 10 * 0.05 + 0.2, 0.02);
}

TEST_F(Activator, ADestroyedGroupIsPassedOver) {
    auto gone = MakeModel("Gone", {500, 0, 0}, camera);
    auto far = MakeModel("Far", {500, 0, 0}, camera);
    Generate(gone.group);
    Generate(far.group);
    // Destroyed after it generated and before the activator exists, so the activator may meet what
    // is left of a group that had levels and was out of range.
    engine::Object::Destroy(gone.group->gameObject());
    auto* activator = MakeActivator();
    EXPECT_GT(TimeWhen([&] { return !far.group->gameObject()->activeSelf(); }), 0);
    // The sweeper goes through the groups by a different route than the passes, so it has to cope
    // with the destroyed one as well.
    activator->activationEnabled = false;
    EXPECT_GT(TimeWhen([&] { return far.group->gameObject()->activeSelf(); }), 0);
}

// The marking pass reads the manager's slot array: a group moved, or given a larger cull distance,
// after a pass is marked from where and what it is now; one whose levels are removed is left alone.
TEST_F(Activator, MarksFollowMovesSettingsAndRemovalsBetweenPasses) {
    auto near = MakeModel("Near", {100, 0, 0}, camera);
    auto other = MakeModel("Other", {100, 0, 0}, camera);
    Generate(near.group);
    Generate(other.group);
    auto* activator = MakeActivator();
    Wait(1.f);
    // Slots and groups must stay the same length, because a mark is matched to its group by index.
    ASSERT_EQ(activator->Registry()->slots.size(), activator->Registry()->groups.size());
    EXPECT_TRUE(near.group->gameObject()->activeSelf());
    near.group->transform()->setPosition({400, 0, 0});
    // Levels are removed before the move, so this group is never both out of range and still
    // switchable. At 400 only the other one may go off.
    other.group->RemoveLods(false, false);
    other.group->transform()->setPosition({400, 0, 0});
    EXPECT_GT(TimeWhen([&] { return !near.group->gameObject()->activeSelf(); }), 0);
    EXPECT_TRUE(other.group->gameObject()->activeSelf());
    // 400 is now within 500, so the group must come back although no position changed. A pass that
    // looked again only at moved groups would miss this.
    near.group->cullDistance = 500.f; // nothing moved since the last pass
    EXPECT_GT(TimeWhen([&] { return near.group->gameObject()->activeSelf(); }), 0);
    // Marked in one go from the slots, as the pass does.
    near.group->cullDistance = 270.f;
    activator->MarkGroups();
    // At 400 with a cull distance of 270 the active group is marked to go off. Index 0 is the
    // group made first.
    EXPECT_EQ(activator->States()[0], ProximityActivator::SwitchOff);
}

// A group passed over while it does not cull is marked from where its object is now once it does.
TEST_F(Activator, AGroupThatStartsCullingIsMarkedFromWhereItIsNow) {
    auto late = MakeModel("Late", {100, 0, 0}, camera);
    // Starts out not culling, so the passes during the first second have no reason to mark it, and
    // they skip it again after the move.
    late.group->cullMode = LodCullMode::None;
    Generate(late.group);
    auto* activator = MakeActivator();
    Wait(1.f);
    late.group->transform()->setPosition({400, 0, 0});
    Wait(0.5f); // passes over it since the move
    EXPECT_TRUE(late.group->gameObject()->activeSelf());
    // No step lies between this change and MarkGroups, so the mark has to come from the position
    // at 400. A position remembered from before the move, 100, would leave the group idle.
    late.group->cullMode = LodCullMode::RemoveMesh;
    activator->MarkGroups();
    EXPECT_EQ(activator->States()[0], ProximityActivator::SwitchOff);
}

// A group's object switched by someone else while nothing moved is marked from its flag as it is now.
TEST_F(Activator, MarksFollowActivityChangedElsewhere) {
    auto near = MakeModel("Near", {100, 0, 0}, camera);
    Generate(near.group);
    auto* activator = MakeActivator();
    Wait(1.f);
    // At 100 the group is in range and already on, so there is nothing to do: a mark names a
    // change that is needed, not whether the group is near.
    ASSERT_EQ(activator->States(), std::vector<int>{ProximityActivator::Idle});
    activator->MarkGroups();
    EXPECT_EQ(activator->States()[0], ProximityActivator::Idle);
    // Still in range but now off, which turns the same distance into SwitchOn. The flag must be
    // read afresh, since no movement hints at the change.
    near.group->gameObject()->SetActive(false);
    activator->MarkGroups();
    EXPECT_EQ(activator->States()[0], ProximityActivator::SwitchOn);
}

TEST_F(Activator, WithoutAManagerItWarnsOnceAndStartsWhenOneAppears) {
    auto* activator = MakeActivator();
    Wait(1.f);
    // A full second passes without a manager, yet the warning must not be repeated while the
    // activator goes on looking.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, ProximityActivator::NoManagerWarning));
    EXPECT_EQ(activator->Registry(), nullptr);
    // Making and generating a model is enough for a manager to exist; the waiting activator must
    // find it without being restarted.
    auto far = MakeModel("Far", {500, 0, 0}, camera);
    Generate(far.group);
    EXPECT_GT(TimeWhen([&] { return !far.group->gameObject()->activeSelf(); }), 0);
    EXPECT_NE(activator->Registry(), nullptr);
}

TEST_F(Activator, ASecondActivatorIsWarnedAboutAndRunsAsWell) {
    auto far = MakeModel("Far", {500, 0, 0}, camera);
    Generate(far.group);
    MakeActivator();
    MakeActivator();
    Wait(0.5f);
    // The warning is all that happens to the second activator: both stay listed.
    EXPECT_TRUE(log.Contains(LogType::Warning, LodManager::SecondActivatorWarning));
    EXPECT_EQ(far.group->GetAllActivators().size(), 2u);
}

class LodPanels : public LodTest {
protected:
    engine::Text* MakeText(const std::string& name) {
        return engine::GameObject::CreateUI(name)->AddComponent<engine::Text>();
    }
};

TEST_F(LodPanels, ToggleTwiceLeavesTheSwitchAndTheLabelsAsTheyWere) {
    auto* ui = engine::GameObject::Create("Toggle")->AddComponent<LodToggleUi>();
    // Both labels are in place before the first step, after which they are expected to show the
    // current state.
    ui->primaryLabel = MakeText("Primary");
    ui->secondaryLabel = MakeText("Secondary");
    Step();
    EXPECT_EQ(ui->primaryLabel->text(), LodToggleUi::PrimaryOnText);
    EXPECT_EQ(ui->secondaryLabel->text(), LodToggleUi::SecondaryOnText);
    ui->ToggleEnabled();
    Step();
    // The switch is the static setting shared by all LOD code, not a flag of this panel, so the
    // test ends with it back on.
    EXPECT_FALSE(LodSettings::Enabled);
    EXPECT_EQ(ui->primaryLabel->text(), LodToggleUi::PrimaryOffText);
    EXPECT_EQ(ui->secondaryLabel->text(), LodToggleUi::SecondaryOffText);
    ui->ToggleEnabled();
    Step();
    EXPECT_TRUE(LodSettings::Enabled);
    EXPECT_EQ(ui->primaryLabel->text(), LodToggleUi::PrimaryOnText);
    EXPECT_EQ(ui->secondaryLabel->text(), LodToggleUi::SecondaryOnText);
}

class DemoPanel : public LodPanels {
protected:
    // Wires a panel by hand to a model, a button, two texts and an animator. Every field is set
    // before the closing step, so the panel's first frame already sees the whole arrangement.
    void Build(Model model) {
        m = model;
        panel = engine::GameObject::Create("Panel")->AddComponent<LodDemoPanel>();
        panel->group = m.group;
        panel->statusText = MakeText("Status");
        button = engine::GameObject::CreateUI("Button");
        panel->buttonObject = button;
        panel->buttonText = MakeText("Label");
        auto controller = std::make_shared<engine::AnimatorController>("Panel");
        controller->AddState("Idle", 1.f, true);
        // The Bool has to be declared in the controller, since Generated() reads it back by this
        // name to see what the panel told the animator.
        controller->AddParameter(std::string(LodDemoPanel::generatedParameter),
                                 engine::AnimatorControllerParameterType::Bool);
        animator = engine::GameObject::Create("Animated")->AddComponent<engine::Animator>();
        animator->setRuntimeAnimatorController(controller);
        panel->animator = animator;
        Step();
    }
    bool Generated() const { return animator->GetBool(LodDemoPanel::generatedParameter); }
    Model m;
    LodDemoPanel* panel = nullptr;
    engine::GameObject* button = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(DemoPanel, GenerateThenRemoveHidesTheButtonWhileWorkingAndFollowsTheState) {
    Build(MakeModel("Model", {}, MakeCamera("Camera")));
    EXPECT_EQ(panel->statusText->text(), LodDemoPanel::NoLevelsText);
    panel->ToggleLevels();
    // Checked without a step: the button disappears within the call itself, so no second press can
    // arrive while levels are being made.
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(panel->buttonText->text(), LodDemoPanel::GeneratingText);
    ASSERT_TRUE(StepUntil([&] { return button->activeSelf(); }));
    EXPECT_TRUE(m.group->HasEntries());
    EXPECT_EQ(panel->buttonText->text(), LodDemoPanel::RemoveLevelsText);
    EXPECT_TRUE(Generated());
    // Button, label and animator change together when generation ends; the status text is given
    // one more frame to follow.
    Step();
    EXPECT_EQ(panel->statusText->text(), LodDemoPanel::HasLevelsText);

    panel->ToggleLevels();
    EXPECT_FALSE(m.group->HasEntries());
    EXPECT_TRUE(button->activeSelf()); // removal is over at once
    EXPECT_EQ(panel->buttonText->text(), LodDemoPanel::GenerateLevelsText);
    EXPECT_FALSE(Generated());
    Step();
    EXPECT_EQ(panel->statusText->text(), LodDemoPanel::NoLevelsText);
}

TEST_F(DemoPanel, WithNothingToSimplifyTheButtonComesBackToGenerate) {
    auto* go = engine::GameObject::Create("Empty");
    auto* group = go->AddComponent<RuntimeLodGroup>();
    group->cameraMode = LodCameraMode::GivenCamera;
    group->givenCamera = MakeCamera("Camera");
    // Only the group is filled in, because Build uses nothing else of the model.
    Model empty;
    empty.group = group;
    Build(empty);
    panel->ToggleLevels();
    // The button is hidden even when there is nothing to do, so the panel must notice that
    // generation ended without result. Otherwise the button would stay hidden for good.
    EXPECT_FALSE(button->activeSelf());
    Step();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(panel->buttonText->text(), LodDemoPanel::GenerateLevelsText);
    EXPECT_FALSE(Generated());
    EXPECT_EQ(panel->statusText->text(), LodDemoPanel::NoLevelsText);
}

} // namespace
} // namespace lh::test
