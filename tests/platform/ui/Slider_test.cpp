// The slider's clamping, whole-number rounding and change notification.
#include "platform/ui/Slider.h"

#include "platform/object/GameObject.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <vector>

namespace lh::test {
namespace {

// Each test gets a fresh slider with a maximum of 10 and whole numbers on, and a listener that
// appends every notified value to seen. The tests then compare the slider's value with what was
// set, and seen with the changes that should have been announced.
class SliderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        slider = engine::GameObject::Create("Slider")->AddComponent<engine::Slider>();
        slider->setMaxValue(10.f);
        slider->setWholeNumbers(true);
        // Added after the range and rounding are set, so seen holds only what the test itself
        // causes.
        slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
    }
    engine::Slider* slider = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, WholeNumbersClampAndRoundAndOnlyARealChangeNotifies) {
    struct Case {
        float set, value;
    } cases[] = {{7.f, 7.f}, {7.4f, 7.f}, {7.6f, 8.f}, {-3.f, 0.f}, {42.f, 10.f}, {10.f, 10.f}, {NAN, 10.f}};
    for (const Case& c : cases) {
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.value) << c.set;
    }
    // Seven sets give four notifications: 7.4 rounds to the 7 already held, the second 10 changes
    // nothing, and NAN leaves the value alone.
    EXPECT_EQ(seen, (std::vector<float>{7.f, 8.f, 0.f, 10.f}));
    EXPECT_EQ(slider->normalizedValue(), 1.f);
}

TEST_F(SliderTest, SilentSetsAndRangeChangesKeepTheValueInside) {
    slider->SetValueWithoutNotify(5.f);
    EXPECT_TRUE(seen.empty());
    slider->setMaxValue(3.f); // the value no longer fits: clamped, and that is a change
    EXPECT_EQ(slider->value(), 3.f);
    EXPECT_EQ(seen, (std::vector<float>{3.f}));
    // Half of 0 to 3 is 1.5, which rounding would not keep.
    slider->setWholeNumbers(false);
    slider->setNormalizedValue(0.5f);
    EXPECT_EQ(slider->value(), 1.5f);
}

} // namespace
} // namespace lh::test
