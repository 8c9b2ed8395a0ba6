/*
 * Checks how the built elements look from frame to frame: scale, alpha, text, turn and order among
 * their siblings, and which prefab instance stands in the scene. A test moves the target or
 * changes a setting, runs Step() and reads the rects, images and label the indicator has written.
 * An element that should not show stays in place with a scale of zero, or with an empty text for
 * the label, so pointers taken once can be read again after later frames. Settings stay as the
 * previous step left them, so rows in a loop often build on one another.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "tests/hub/indicator/WorldIndicatorTest.h"

namespace lh::test {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Defaults: near 0, far 50. A shrinking and a growing icon that fade, on two targets side by side
// at the same depth straight ahead, with their labels.
class ElementsByDistance : public WorldIndicatorTest {
protected:
    // The base set-up comes first because Make() places its targets in that scene.
    void SetUp() override {
        WorldIndicatorTest::SetUp();
        shrinking = Make("Shrinking", false);
        growing = Make("Growing", true);
    }
    // Sets the fields for both states alike, so the results do not depend on whether the target
    // counts as in view, which matters at distance 0, where it stands at the camera. The label
    // text is the same for both targets, whatever the object is called. Nothing is built yet; that
    // happens in the first At().
    WorldIndicator* Make(const std::string& name, bool grow) {
        WorldIndicator* indicator = MakeTarget(name, {0, 0, 10});
        indicator->showIcon = true;
        indicator->onscreenIconSprite = MakeSprite("icon");
        indicator->offscreenIconFade = indicator->onscreenIconFade = true;
        indicator->offscreenIconScaleByDistance = indicator->onscreenIconScaleByDistance = true;
        indicator->offscreenIconGrow = indicator->onscreenIconGrow = grow;
        indicator->labelText = "Bell";
        return indicator;
    }
    // Moves both targets before running the frame, so that one Step() gives values for the same
    // distance on both.
    void At(float depth) {
        // Both at the same distance from the camera, both in view from 10 on.
        shrinking->transform()->setPosition({0, 0, depth});
        growing->transform()->setPosition({0, 0, depth});
        Step();
    }
    WorldIndicator* shrinking = nullptr;
    WorldIndicator* growing = nullptr;
};

TEST_F(ElementsByDistance, IconsFadeAndScaleInsideTheWindowAndHideAtBothBounds) {
    // The alpha holds for both icons, while shrink and grow are the scales of one icon each. The
    // sprites have size 1, so the scale read back is the bare factor.
    struct Row {
        float distance;
        bool shown;
        float alpha, shrink, grow;
        const char* label;
    };
    // The shrinking factor and the alpha are 1 - distance / 50, the growing factor is distance /
    // 50: at 10 this gives 0.8 and 0.2, at 25 both are 0.5. The bounds 0 and 50 themselves count
    // as outside, so even the icon that would be at full size there is hidden.
    for (const Row& row : {Row{0.f, false, 0, 0, 0, ""}, Row{10.f, true, 0.8f, 0.8f, 0.2f, "Bell\n10m"},
                           Row{25.f, true, 0.5f, 0.5f, 0.5f, "Bell\n25m"}, Row{50.f, false, 0, 0, 0, ""}}) {
        SCOPED_TRACE(row.distance);
        At(row.distance);
        const Vector3 shrinkScale = shrinking->iconRect->localScale();
        const Vector3 growScale = growing->iconRect->localScale();
        EXPECT_NEAR(shrinkScale.x, row.shrink, 1e-5f);
        EXPECT_NEAR(shrinkScale.y, row.shrink, 1e-5f);
        EXPECT_NEAR(growScale.x, row.grow, 1e-5f);
        // The depth scale is zero for a shown icon as well, so x and y are what tell shown from
        // hidden.
        EXPECT_EQ(shrinkScale.z, 0.f);
        EXPECT_EQ(growScale.z, 0.f);
        EXPECT_EQ(shrinking->labelTextComponent->text(), row.label);
        // A hidden icon is judged by its scale alone; its alpha is left open.
        if (row.shown) {
            EXPECT_NEAR(shrinking->iconImage->color.a, row.alpha, 1e-5f);
            EXPECT_NEAR(growing->iconImage->color.a, row.alpha, 1e-5f);
            EXPECT_NEAR(shrinking->distanceRange, 50.f, 1e-6f);
        }
    }
}

TEST_F(ElementsByDistance, FadingReplacesTheTintsAlphaRatherThanMultiplyingIt) {
    shrinking->onscreenIconColor = Color(1.f, 0.f, 0.f, 0.5f);
    // At 25 the fade itself gives 0.5, the same as the tint's alpha. Multiplying the two would
    // give 0.25 here, and 0.4 instead of 0.8 at distance 10.
    At(25.f);
    EXPECT_EQ(shrinking->iconImage->color, Color(1.f, 0.f, 0.f, 0.5f));
    At(10.f);
    EXPECT_NEAR(shrinking->iconImage->color.a, 0.8f, 1e-5f);
    EXPECT_EQ(shrinking->iconImage->color.r, 1.f);
}

TEST_F(ElementsByDistance, AnEmptyWindowHidesEverything) {
    // The window has no width and the target stands exactly on it. A factor worked out from this
    // range would be 0 / 0, which is not a number, so the scale must come out as a plain zero.
    shrinking->nearDistance = shrinking->farDistance = 10.f;
    At(10.f);
    EXPECT_EQ(shrinking->iconRect->localScale(), Vector3(0.f, 0.f, 0.f));
    EXPECT_EQ(shrinking->labelTextComponent->text(), "");
    EXPECT_EQ(shrinking->distanceRange, 0.f);
}

TEST_F(WorldIndicatorTest, TheLabelLeavesOutWhatItsHideSettingsSay) {
    struct Row {
        bool hideName, hideDistance;
        const char* text;
    };
    // 12.7 shows as 12m: the distance is cut to whole units, not rounded.
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 12.7f});
    indicator->labelText.clear();
    indicator->labelAlignment = WorldIndicator::LabelAlignment::Right;
    // The line break belongs to the pair: with one of the two pieces hidden, the other stands
    // alone without an empty line.
    for (const Row& row :
         {Row{false, false, "Bell\n12m"}, Row{true, false, "12m"}, Row{false, true, "Bell"}, Row{true, true, ""}}) {
        SCOPED_TRACE(row.text);
        indicator->hideNameOnscreen = row.hideName;
        indicator->hideDistanceOnscreen = row.hideDistance;
        indicator->hideNameOffscreen = !row.hideName; // the other state's settings play no part
        Step();
        ASSERT_TRUE(indicator->onScreen);
        EXPECT_EQ(indicator->labelTextComponent->text(), row.text);
    }
    engine::TextLabel* label = indicator->labelTextComponent.get();
    // Only the alignment was chosen in this test. The size, spacing, colour and box that follow
    // are what a label gets without further settings.
    EXPECT_EQ(label->alignment, engine::TextAlignmentOptions::Right);
    EXPECT_EQ(label->fontSize, 15.f);
    EXPECT_EQ(label->lineSpacing, 20.f);
    EXPECT_EQ(label->color, Color(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(label->rectTransform()->rect().width, 80.f);
    EXPECT_EQ(label->rectTransform()->rect().height, 50.f);
}

// A text the label already shows is kept; every change of one of its pieces, also one that keeps
// its length, and a text written over it from outside, shows the next frame.
TEST_F(WorldIndicatorTest, TheLabelShowsEachChangeOfItsTextTheNextFrame) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 12.5f});
    indicator->labelText = "Bell";
    Step();
    // Taken once and used for all rows, so the label must be updated in place and not rebuilt when
    // its text changes.
    engine::TextLabel* label = indicator->labelTextComponent.get();
    ASSERT_EQ(label->text(), "Bell\n12m");
    struct Row {
        const char* what;
        std::function<void()> change;
        const char* text;
    };
    // The changes add up from row to row: the name Bolt and the unit k stay once set. Several
    // texts have the same length as the one before, such as 13m and 13k, and the text written from
    // outside even has the same characters in another order, so comparing lengths would miss them.
    // With the far bound at 13 the target at 13.5 is outside and the text is empty, until the
    // bound goes back to 50.
    const std::vector<Row> rows = {
        {"nothing", [] {}, "Bell\n12m"},
        {"a whole unit nearer",
         [&] {
             indicator->transform()->setPosition({0, 0, 13.5f});
         },
         "Bell\n13m"},
        {"another name", [&] { indicator->labelText = "Bolt"; }, "Bolt\n13m"},
        {"another unit", [&] { indicator->distanceUnit = "k"; }, "Bolt\n13k"},
        {"written from outside", [&] { label->setText("Bolt\n31k"); }, "Bolt\n13k"},
        {"the name hidden", [&] { indicator->hideNameOnscreen = true; }, "13k"},
        {"out of the window", [&] { indicator->farDistance = 13.f; }, ""},
        {"back in", [&] { indicator->farDistance = 50.f; }, "13k"},
    };
    // The first row changes nothing, which checks that a frame without a change leaves the text
    // correct.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.change();
        Step();
        EXPECT_EQ(label->text(), row.text);
    }
}

TEST_F(WorldIndicatorTest, LabelAlignmentsMapToTheTextKitsNumbers) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    struct Row {
        WorldIndicator::LabelAlignment alignment;
        int32_t number;
    };
    // The last row holds a value outside the three named ones and must end up as Right. The label
    // is built in the first round, so the later rows also show that a new alignment reaches an
    // existing label.
    for (Row row :
         {Row{WorldIndicator::LabelAlignment::Left, 513}, Row{WorldIndicator::LabelAlignment::Center, 514},
          Row{WorldIndicator::LabelAlignment::Right, 516}, Row{static_cast<WorldIndicator::LabelAlignment>(5), 516}}) {
        indicator->labelAlignment = row.alignment;
        Step();
        EXPECT_EQ(static_cast<int32_t>(indicator->labelTextComponent->alignment), row.number);
    }
}

TEST_F(WorldIndicatorTest, ThePrefabIsSwappedOnceWhenTheTargetLeavesTheViewAndOnceWhenItReturns) {
    // Each counter goes up when its prefab is instantiated, so a swap shows as one more on one
    // side and a frame without a swap as no change.
    int near = 0, far = 0;
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->showPrefab = true;
    indicator->onscreenPrefab = MakePrefab("Near", &near);
    indicator->offscreenPrefab = MakePrefab("Far", &far);
    indicator->offscreenPrefabColor = Color(0.f, 0.f, 1.f, 0.25f);
    // The first build comes before the first placement, which finds the target in view: the
    // out-of-view instance made at start is replaced in the same frame.
    Step();
    EXPECT_EQ(far, 1);
    EXPECT_EQ(near, 1);
    // The variant is 1 while the instance for a target in view is the one standing.
    EXPECT_EQ(indicator->prefabVariant, 1);
    EXPECT_EQ(indicator->prefabChild->name(), "NearChild");

    // Far to the right of the screen's centre and at its height, so the target is out of view.
    indicator->transform()->setPosition(AtScreen(Cx + 4000.f, Cy));
    Step();
    // Two and not one, because the instance made at the start was destroyed by the first swap and
    // is not brought back.
    EXPECT_EQ(far, 2);
    EXPECT_EQ(indicator->prefabChild->name(), "FarChild");
    EXPECT_EQ(indicator->prefabInstance->name(), indicator->EdgeRootName() + "_Prefab");
    EXPECT_EQ(indicator->prefabInstance->layer(), WorldIndicator::BuiltLayer);
    EXPECT_EQ(indicator->prefabChildImage->color, Color(0.f, 0.f, 1.f, 0.25f));
    // The group takes the alpha of the colour setting, 0.25, as no fading is switched on.
    EXPECT_EQ(indicator->prefabGroup->alpha(), 0.25f);
    EXPECT_FALSE(indicator->prefabGroup->blocksRaycasts);
    EXPECT_EQ(indicator->prefabInstance->transform()->localScale(), Vector3(1.f, 1.f, 0.f));
    // Three more frames in the same state must not make another instance.
    Step(3);
    EXPECT_EQ(far, 2);
    EXPECT_EQ(near, 1);
    EXPECT_EQ(indicator->edgeRoot->childCount(), 2); // the label and the one instance

    // Coming back makes a new instance for the view, the second one, while the other counter stays
    // at 2.
    indicator->transform()->setPosition({0, 0, 10});
    Step();
    EXPECT_EQ(near, 2);
    EXPECT_EQ(far, 2);
    EXPECT_EQ(indicator->prefabChild->name(), "NearChild");
}

TEST_F(WorldIndicatorTest, OutOfViewTheIconTurnsWithThePointingAngleAndUsesItsOwnSize) {
    WorldIndicator* indicator = MakeTarget("Bell", AtScreen(Cx + 4000.f, Cy));
    indicator->showIcon = true;
    indicator->onscreenIconSprite = MakeSprite("near", 100.f);
    // Made with 300, so its size is 3, against 1 for the other. The scale below thus shows which
    // of the two sizes was used.
    indicator->offscreenIconSprite = MakeSprite("far", 300.f);
    indicator->rotateOffscreenIcon = true;
    indicator->offscreenIconRotation = 15.f;
    indicator->offscreenIconOffset = {4.f, -6.f};
    indicator->offscreenIconScaleByDistance = true;
    Step();
    ASSERT_FALSE(indicator->onScreen);
    engine::RectTransform* icon = indicator->iconRect.get();
    // The target lies to the right, which gives a pointing angle of -90; with the added 15 the
    // icon stands at -75. The angle between the two rotations is compared because one turn can be
    // written in more than one way.
    EXPECT_LT(engine::Quaternion::Angle(icon->localRotation(), engine::Quaternion::Euler(0.f, 0.f, -75.f)), 1e-2f);
    EXPECT_EQ(icon->localPosition(), Vector3(4.f, -6.f, 0.f));
    EXPECT_EQ(indicator->iconImage->sprite, indicator->offscreenIconSprite);
    // The distance depends on where AtScreen() puts the target, so the factor is worked out from
    // the measured distance instead of being written as a number.
    const float f = 1.f - indicator->distance / 50.f;
    EXPECT_NEAR(icon->localScale().x, 3.f * f, 1e-4f);
    EXPECT_NEAR(indicator->iconDistanceScale.y, 3.f * f, 1e-4f);

    indicator->hideIconOffscreen = true;
    Step();
    EXPECT_EQ(icon->localScale(), Vector3(0.f, 0.f, 0.f));
}

// A turn is written again only when it would change something: an element turned from outside
// gets its turn back, a new angle reaches it, and the same angle leaves it as it stands.
TEST_F(WorldIndicatorTest, ATurnAboutTheViewAxisComesBackAfterAnOutsideTurnAndFollowsANewAngle) {
    // The icon's turn is the pointing angle plus its setting, -90 + 15 = -75, while the arrow's
    // local turn is its setting alone, 30.
    WorldIndicator* indicator = MakeTarget("Bell", AtScreen(Cx + 4000.f, Cy));
    indicator->showIcon = true;
    indicator->offscreenIconSprite = MakeSprite("far", 300.f);
    indicator->rotateOffscreenIcon = true;
    indicator->offscreenIconRotation = 15.f;
    indicator->showPointer = true;
    indicator->showPointerImage = true;
    indicator->pointerSprite = MakeSprite("arrow", 200.f);
    indicator->pointerImageRotation = 30.f;
    Step();
    engine::RectTransform* icon = indicator->iconRect.get();
    engine::RectTransform* arrow = indicator->pointerImageRect.get();
    ASSERT_TRUE(icon && arrow);
    // Compares the turn as a whole, with a tolerance of a hundredth of a degree, and so does not
    // depend on how the rotation is stored.
    auto turnedTo = [](const engine::Transform* t, float degrees) {
        return engine::Quaternion::Angle(t->localRotation(), engine::Quaternion::Euler(0.f, 0.f, degrees)) < 1e-2f;
    };
    EXPECT_TRUE(turnedTo(icon, -75.f));
    EXPECT_TRUE(turnedTo(arrow, 30.f));

    // Both outside turns differ clearly from the wanted ones, so the next frame has to write them.
    // Comparing just the settings with those of the last frame would not notice, as they have not
    // changed.
    icon->setLocalRotation(engine::Quaternion::Euler(0.f, 0.f, 120.f));
    arrow->setLocalRotation(engine::Quaternion::identity());
    Step();
    EXPECT_TRUE(turnedTo(icon, -75.f));
    EXPECT_TRUE(turnedTo(arrow, 30.f));

    // With the target unmoved, the new icon angle is -90 + 45 = -45.
    indicator->offscreenIconRotation = 45.f;
    indicator->pointerImageRotation = -10.f;
    Step();
    EXPECT_TRUE(turnedTo(icon, -45.f));
    EXPECT_TRUE(turnedTo(arrow, -10.f));
}

TEST_F(WorldIndicatorTest, AFadingPointerImageKeepsItsColourFromCreation) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 25.9f});
    indicator->showEdgeIndicator = false;
    indicator->showPointer = true;
    indicator->showPointerImage = true;
    indicator->pointerSprite = MakeSprite("arrow", 200.f);
    indicator->pointerImageColor = Color(1.f, 0.f, 0.f, 1.f);
    indicator->pointerImageFade = true;
    indicator->pointerImageRotation = 30.f;
    Step();
    engine::Image* image = indicator->pointerImage.get();
    ASSERT_TRUE(image);
    // The fade works on the cut distance: 1 - 25 / 50 gives exactly 0.5, where 25.9 would give
    // 0.482.
    EXPECT_EQ(indicator->pointerDistance, 25.f); // whole units
    // While it fades, the image is white with the fade as alpha, and the red from the settings
    // does not show.
    EXPECT_EQ(image->color, Color(1.f, 1.f, 1.f, 0.5f));
    EXPECT_EQ(indicator->pointerImageRect->localPosition(), Vector3(0.f, 25.f, 0.f));
    EXPECT_EQ(indicator->pointerImageRect->localScale(), Vector3(2.f, 2.f, 0.f));

    // With the fade off, the next frame puts the colour from the settings on the same image.
    indicator->pointerImageFade = false;
    Step();
    EXPECT_EQ(image->color, Color(1.f, 0.f, 0.f, 1.f));

    indicator->hidePointerImageOnscreen = true;
    Step();
    EXPECT_EQ(indicator->pointerImageRect->localScale(), Vector3(0.f, 0.f, 0.f));
}

TEST_F(WorldIndicatorTest, ThePointerPrefabOrbitsAtHalfTheBarAndFadesWithDistance) {
    int made = 0;
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->showEdgeIndicator = false;
    indicator->showPointer = true;
    indicator->showPointerPrefab = true;
    indicator->pointerPrefab = MakePrefab("Orbit", &made);
    indicator->pointerPrefabFade = true;
    indicator->pointerPrefabScaleByDistance = true;
    indicator->pointerPrefabGrow = true;
    indicator->pointerPrefabScale = 2.f;
    indicator->pointerLength = 40.f;
    Step();
    engine::Transform* t = indicator->pointerPrefabInstance->transform();
    EXPECT_EQ(made, 1);
    // Half of the pointer length of 40.
    EXPECT_EQ(t->localPosition(), Vector3(0.f, 20.f, 0.f));
    EXPECT_NEAR(indicator->pointerPrefabGroup->alpha(), 0.8f, 1e-5f);
    // The setting 2 times the growing factor 10 / 50, so 0.4. The alpha falls with the distance as
    // the scale grows, hence 0.8 just above.
    EXPECT_NEAR(t->localScale().x, 2.f * 0.2f, 1e-5f);
    EXPECT_EQ(t->localScale().z, 0.f);

    // At the far bound the growing factor would be at its largest, yet the instance is hidden
    // because the bound counts as outside.
    indicator->transform()->setPosition({0, 0, 50.f});
    Step();
    EXPECT_EQ(t->localScale(), Vector3(0.f, 0.f, 0.f));
}

// The icon and the label take their places among the edge root's children one after the other
// every frame; the order each frame ends with is what those two moves make of the last one, also
// with a child of someone else's beside them.
TEST_F(WorldIndicatorTest, TheIconAndTheLabelEndEachFrameInTheOrderTheirMovesMake) {
    // The first order is the one with just the icon and the label below the root, the second the
    // one after a foreign child has been added at the end.
    struct Case {
        int icon, label;
        std::vector<std::string> first, withExtra;
    };
    // The icon moves first, then the label, so with equal places the label wins the lower one: for
    // 0 and 0 the icon goes to the front and the label in front of it. With 1 and 1 the icon moves
    // behind the label, which then moves behind the icon. A place of 2 means the end with two
    // children, and with three it puts the element behind the extra one. A place of -1 gives the
    // same orders as 0 and does not count from the end.
    const std::vector<Case> cases = {
        {0, 0, {"label", "icon"}, {"label", "icon", "extra"}},  {1, 1, {"icon", "label"}, {"icon", "label", "extra"}},
        {0, 1, {"icon", "label"}, {"icon", "label", "extra"}},  {1, 0, {"label", "icon"}, {"label", "icon", "extra"}},
        {2, 0, {"label", "icon"}, {"label", "extra", "icon"}},  {0, 2, {"icon", "label"}, {"icon", "extra", "label"}},
        {-1, 0, {"label", "icon"}, {"label", "icon", "extra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.icon << " " << c.label);
        WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
        indicator->showIcon = true;
        indicator->onscreenIconSprite = MakeSprite("icon");
        indicator->iconSiblingIndex = c.icon;
        indicator->labelSiblingIndex = c.label;
        Step(2); // built in the icon's, then the label's order, and placed
        engine::Transform* root = indicator->edgeRoot.get();
        ASSERT_NE(root, nullptr);
        // Tells the children apart by identity and not by name, so anything that is neither the
        // icon nor the label counts as the extra one.
        auto order = [&] {
            std::vector<std::string> names;
            for (engine::Transform* t : root->children()) {
                if (t == indicator->iconRect.get()) names.push_back("icon");
                else if (t == indicator->labelObject->transform()) names.push_back("label");
                else names.push_back("extra");
            }
            return names;
        };
        EXPECT_EQ(order(), c.first);
        engine::GameObject::CreateUI("Extra", root);
        // The moves are made again in each frame, so the second round shows that the order does
        // not flip back and forth.
        for (int frame = 0; frame < 2; ++frame) {
            Step();
            EXPECT_EQ(order(), c.withExtra) << "frame " << frame;
        }
        // The following Step() finishes the destruction, so the next case starts with a fresh
        // indicator and no extra child.
        engine::Object::Destroy(indicator->gameObject());
        Step();
    }
}

// New places set between frames: each frame ends in the order the two moves make of the last
// frame's order.
TEST_F(WorldIndicatorTest, NewPlacesForTheIconAndTheLabelTakeEffectTheNextFrame) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->showIcon = true;
    indicator->onscreenIconSprite = MakeSprite("icon");
    Step(2);
    engine::Transform* root = indicator->edgeRoot.get();
    ASSERT_NE(root, nullptr);
    engine::GameObject::CreateUI("Extra", root);
    Step();
    auto order = [&] {
        std::string names;
        for (engine::Transform* t : root->children())
            names += t == indicator->iconRect.get() ? "I" : t == indicator->labelObject->transform() ? "L" : "x";
        return names;
    };
    // The starting order matters, since the rows below are worked out from it.
    ASSERT_EQ(order(), "LIx");
    struct Row {
        int icon, label;
        const char* order;
    };
    // A row starts from the order the one before left. For 2 and 0 that is IxL: the icon goes to
    // the end, giving xLI, then the label to the front, giving LxI. Rows can therefore not be
    // moved or dropped without tracing the following ones again.
    for (const Row& row : {Row{0, 2, "IxL"}, Row{2, 0, "LxI"}, Row{0, 1, "ILx"}, Row{1, 0, "LIx"}, Row{0, 0, "LIx"}}) {
        SCOPED_TRACE(testing::Message() << row.icon << " " << row.label);
        indicator->iconSiblingIndex = row.icon;
        indicator->labelSiblingIndex = row.label;
        Step();
        EXPECT_EQ(order(), row.order);
    }
}

} // namespace
} // namespace lh::test
