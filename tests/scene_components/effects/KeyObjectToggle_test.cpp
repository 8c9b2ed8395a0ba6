// The key object toggle: stepping with wrap-around both ways, keys without objects, and the
// per-frame pivot spin.
#include "tests/support/EngineTest.h"

#include "platform/input/InputDevice.h"
#include "platform/math/Quaternion.h"
#include "scene_components/effects/KeyObjectToggle.h"

#include <string>
#include <vector>

namespace {

using engine::InputDevice;
using engine::KeyCode;
using lh::KeyObjectToggle;

// The toggle sits on its own object with an empty list and default settings. Each test fills the
// list or changes fields before its first Step.
class KeyObjectToggleTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        toggle = engine::GameObject::Create("Toggle")->AddComponent<KeyObjectToggle>();
    }
    // Only the first object starts active, which matches a currentIndex of 0. Call it once per
    // test, since it appends and a second call would add another active "Item0".
    void MakeObjects(int count) {
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::Create("Item" + std::to_string(i));
            go->SetActive(i == 0);
            toggle->objects.push_back(go);
        }
    }
    // Down in the next frame, up in the one after.
    void Tap(KeyCode key) {
        // Both frames are needed: the second one releases the key, so that tapping the same key
        // again counts as a new press.
        InputDevice::TapKey(key);
        Step(2);
    }
    // The indices of the active objects.
    std::vector<int> Shown() const {
        std::vector<int> out;
        // A destroyed entry reads as null and is skipped, but it keeps its slot, so the indices of
        // the later objects do not shift.
        for (size_t i = 0; i < toggle->objects.size(); ++i)
            if (toggle->objects[i] && toggle->objects[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    KeyObjectToggle* toggle = nullptr;
};

TEST_F(KeyObjectToggleTest, KeysStepThroughTheObjectsAndWrapBothWays) {
    MakeObjects(3);
    Step();
    struct Case {
        KeyCode key;
        int shown;
    };
    const std::vector<Case> cases = {
        {KeyCode::D, 1}, {KeyCode::D, 2}, {KeyCode::D, 0}, // next on the last shows the first
        {KeyCode::A, 2},                                   // previous on the first shows the last
        {KeyCode::A, 1}, {KeyCode::A, 0},
    };
    for (const Case& c : cases) {
        Tap(c.key);
        // Comparing the whole list also proves that the object shown before was switched off, not
        // just that the new one was switched on.
        EXPECT_EQ(Shown(), std::vector<int>{c.shown});
        EXPECT_EQ(toggle->currentIndex, c.shown);
    }
    Step(5);
    EXPECT_EQ(Shown(), std::vector<int>{0}) << "a held-down frame is not a new press";
}

TEST_F(KeyObjectToggleTest, KeysAreRebindable) {
    MakeObjects(2);
    toggle->nextKey = KeyCode::RightArrow;
    Step();
    // The old key must do nothing once nextKey is changed, so the first object is still the one
    // shown.
    Tap(KeyCode::D);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Shown(), std::vector<int>{1});
}

TEST_F(KeyObjectToggleTest, KeysWithoutObjectsAreIgnored) {
    Step();
    Tap(KeyCode::D);
    Tap(KeyCode::A);
    // With an empty list there is no count to wrap by, so both presses must leave the index at 0
    // and log nothing.
    EXPECT_EQ(toggle->currentIndex, 0);
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception), 0);
}

TEST_F(KeyObjectToggleTest, DestroyedEntriesAndAnOutOfRangeIndexAreStepped) {
    MakeObjects(3);
    engine::Object::DestroyImmediate(toggle->objects[1].get());
    toggle->currentIndex = 7; // as if the list had shrunk in the scene: 7 wraps to 1
    Step();
    // From the wrapped index 1 the step goes to 2. Entry 1 is the one destroyed above, so hiding
    // the current object has to cope with null, and object 0 stays active because only the current
    // entry is switched off.
    Tap(KeyCode::D);
    EXPECT_EQ(toggle->currentIndex, 2);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2})) << "the first object was never the current one";
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(KeyObjectToggleTest, SpinsThePivotByDegreesPerFrameWhateverTheFrameTime) {
    auto* pivot = engine::GameObject::Create("Pivot");
    pivot->transform()->setLocalRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f)); // its own up is world -Z
    toggle->pivot = pivot;
    toggle->spinPivot = true;
    toggle->spinDegreesPerFrame = 10.f;
    // Four frames turn the pivot by 4 * 10 = 40 degrees, although they last 0.8 s in all. A turn
    // scaled by time would give 8 degrees instead.
    Step(3, 0.1f);
    Step(1, 0.5f);
    // The spin is multiplied on the right, so it turns about the pivot's own Y axis and not the
    // world's. The 90 degree pitch makes the two results differ.
    const engine::Quaternion expected =
        engine::Quaternion::Euler(90.f, 0.f, 0.f) * engine::Quaternion::Euler(0.f, 40.f, 0.f);
    EXPECT_LT(engine::Quaternion::Angle(pivot->transform()->rotation(), expected), 0.01f);

    toggle->spinPivot = false;
    Step(3);
    EXPECT_LT(engine::Quaternion::Angle(pivot->transform()->rotation(), expected), 0.01f);
    toggle->spinPivot = true;
    // spinPivot is on again before the pivot goes, so the next frame really reaches the lost
    // reference.
    engine::Object::DestroyImmediate(pivot);
    Step(); // a lost pivot is skipped
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

} // namespace
