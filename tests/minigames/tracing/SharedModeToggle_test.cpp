// The shared mode toggle: the two sets and the moved transforms in each state, the state seen by
// an instance that starts later, and an instance with nothing to move.
#include "minigames/tracing/SharedModeToggle.h"

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using lh::SharedModeToggle;

// Checks a toggle whose on/off state is static, and so shared by all instances, while the shown
// sets, remembered positions and events belong to each one. Make wires a toggle to fresh objects
// and to listeners that append to one string, so the order of events is tested along with the
// resulting state. An instance takes up the shared state when it starts, on the frame after Make,
// and later changes reach it only through its own Toggle or Apply.
class ModeToggle : public lh::test::EngineTest {
protected:
    // Made inactive and woken at once; it starts on the next frame.
    SharedModeToggle* Make(std::vector<Vector3> moved) {
        auto* go = GameObject::Create("Toggle");
        go->SetActive(false);
        auto* toggle = go->AddComponent<SharedModeToggle>();
        // Each Make call overwrites on and off, so a test with two toggles must save the first
        // pair it still needs.
        on = GameObject::Create("OnSet");
        off = GameObject::Create("OffSet");
        // The empty reference checks that the toggle passes over entries with no object.
        toggle->shownWhenOn = {on, engine::Ref<GameObject>{}};
        toggle->shownWhenOff = {off};
        for (const Vector3& at : moved) {
            auto* t = GameObject::Create("Moved")->transform();
            t->setPosition(at);
            toggle->movedTransforms.emplace_back(t);
        }
        toggle->onEvent.AddListener([this] { events += "on "; });
        toggle->offEvent.AddListener([this] { events += "off "; });
        toggle->startEvent.AddListener([this] { events += "start "; });
        go->SetActive(true);
        return toggle;
    }

    GameObject* on = nullptr;
    GameObject* off = nullptr;
    std::string events;
};

TEST_F(ModeToggle, OnMovesToXZeroAndOffReturnsEachToItsStartX) {
    SharedModeToggle* toggle = Make({{3, 1, 2}, {-4, 5, 6}});
    Step();
    EXPECT_FALSE(SharedModeToggle::IsOn);
    // The current state is applied first and the start event comes after it.
    EXPECT_EQ(events, "off start ");
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    // The x values are remembered at the start, before anything has moved; y and z are not needed,
    // as they never change.
    EXPECT_EQ(toggle->rememberedX, (std::vector<float>{3, -4}));

    toggle->Toggle();
    EXPECT_TRUE(SharedModeToggle::IsOn);
    EXPECT_EQ(events, "off start on ");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // Only x goes to zero: (3, 1, 2) becomes (0, 1, 2), and switching off brings the 3 back.
    EXPECT_EQ(toggle->movedTransforms[0]->position(), (Vector3{0, 1, 2}));
    EXPECT_EQ(toggle->movedTransforms[1]->position(), (Vector3{0, 5, 6}));

    toggle->Toggle();
    EXPECT_EQ(events, "off start on off ");
    EXPECT_EQ(toggle->movedTransforms[0]->position(), (Vector3{3, 1, 2}));
    EXPECT_EQ(toggle->movedTransforms[1]->position(), (Vector3{-4, 5, 6}));
}

TEST_F(ModeToggle, ALaterInstanceStartsInTheToggledStateAndTheFirstStaysAsItWas) {
    SharedModeToggle* first = Make({{3, 0, 0}});
    Step();
    first->Toggle();
    GameObject* firstOn = on;
    first->shownWhenOn.front()->SetActive(false); // changed from outside: only Apply restores it
    // Both toggles write to the same string, so the first one's events are dropped before the
    // second starts.
    events.clear();

    SharedModeToggle* second = Make({{7, 0, 0}});
    Step();
    EXPECT_EQ(events, "on start ");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // The 7 is remembered before the on state moves the transform to zero; otherwise there would
    // be no way back.
    EXPECT_EQ(second->rememberedX, (std::vector<float>{7}));
    EXPECT_EQ(second->movedTransforms[0]->position().x, 0.f);
    EXPECT_FALSE(firstOn->activeSelf());
    first->Apply();
    EXPECT_TRUE(firstOn->activeSelf());

    second->Toggle();
    EXPECT_FALSE(SharedModeToggle::IsOn);
    EXPECT_EQ(second->movedTransforms[0]->position().x, 7.f);
    // The shared state is now off, but the first toggle has not applied it, so its transform is
    // still at zero.
    EXPECT_EQ(first->movedTransforms[0]->position().x, 0.f);
}

TEST_F(ModeToggle, NothingToMoveRemembersNothing) {
    SharedModeToggle* toggle = Make({});
    Step();
    // With no transforms the sets and events must still switch as usual.
    toggle->Toggle();
    EXPECT_TRUE(toggle->rememberedX.empty());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_EQ(events, "off start on ");
}

} // namespace
