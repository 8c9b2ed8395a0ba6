/*
 * Checks what an indicator creates under the canvas, what it logs when it cannot build, and what
 * it takes down again. A test places a target, sets its public fields and then calls Step(),
 * because the building happens while a frame runs. Results are read from the log, from the
 * component's own references and from the canvas's child count. The tag tests replace the
 * fixture's camera and canvas with a chosen number of tagged ones. The teardown tests start from a
 * fully built indicator and keep copies of its references, so that old and new objects can be told
 * apart after the next frame.
 */
#include "tests/hub/indicator/WorldIndicatorTest.h"

namespace lh::test {
namespace {

using engine::LogType;

// ---- finding the camera and the canvas by tag ------------------------------------------------------

struct TagCase {
    // Becomes the last part of the test's name through the generator at the end of the suite, so
    // it must be unique and may hold only letters, digits and underscores.
    const char* name;
    std::string cameraTag;
    std::string canvasTag;
    int cameras;  // objects carrying the camera tag
    int canvases; // objects carrying the canvas tag
    // Whole messages in the order they are logged. The lists are compared in full, so an extra
    // message fails a row just as a missing one does.
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    bool built;
};

// Adds nothing but the parameter: TEST_P needs the scene of WorldIndicatorTest and GetParam() in
// one class.
class TagDiscovery : public WorldIndicatorTest, public testing::WithParamInterface<TagCase> {};

TEST_P(TagDiscovery, LogsWhyAndBuildsOnlyWithExactlyOneCameraAndOneCanvas) {
    const TagCase& c = GetParam();
    // The fixture's own pair goes at once rather than at the end of a frame, so that the counts of
    // the row are the whole number of tagged objects when the indicator searches.
    engine::Object::DestroyImmediate(camera->gameObject());
    engine::Object::DestroyImmediate(canvas->gameObject());
    // Numbered from 0, which is where the names Camera0 and Camera1 in the expected candidate
    // errors come from.
    for (int i = 0; i < c.cameras; ++i) MakeCamera("Camera" + std::to_string(i));
    for (int i = 0; i < c.canvases; ++i) MakeCanvas("Canvas" + std::to_string(i));
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->cameraTag = c.cameraTag;
    indicator->canvasTag = c.canvasTag;
    Step();

    // Errors and plain messages are gathered separately because SameTags is reported as
    // information and the other failures as errors. Warnings and exceptions are not compared here.
    std::vector<std::string> errors, infos;
    for (const engine::LogEntry& e : log.Entries()) {
        if (e.type == LogType::Error) errors.push_back(e.message);
        if (e.type == LogType::Log) infos.push_back(e.message);
    }
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(infos, c.infos);
    EXPECT_EQ(Named(indicator->EdgeRootName()) != nullptr, c.built);
    // For a row that must not build, one null reference is enough: with a camera but no canvas,
    // the camera may have been found and the condition is still false.
    EXPECT_EQ(indicator->targetCamera != nullptr && indicator->canvas != nullptr, c.built);
}

// Joins a message prefix with its tail. The view is copied into a string first, as the two types
// have no common operator+ here.
std::string S(std::string_view a, std::string b) { return std::string(a) + b; }

// The first three rows have one camera and one canvas in the scene and still must not build: an
// empty tag and "Untagged" both count as no tag, and one tag shared by both stops the build with a
// message that is not an error. When two objects carry a tag, the error with the number found
// comes first, followed by one line per candidate in the order they were made. Neither candidate
// is picked, so the row expects no root.
INSTANTIATE_TEST_SUITE_P(
    WorldIndicator, TagDiscovery,
    testing::Values(TagCase{"EmptyCameraTag",
                            "",
                            "IndicatorCanvas",
                            1,
                            1,
                            {S(WorldIndicator::MissingCameraTagError, "Bell")},
                            {},
                            false},
                    TagCase{"PlaceholderCameraTag",
                            "Untagged",
                            "IndicatorCanvas",
                            1,
                            1,
                            {S(WorldIndicator::MissingCameraTagError, "Bell")},
                            {},
                            false},
                    TagCase{"SameTags",
                            "IndicatorCanvas",
                            "IndicatorCanvas",
                            1,
                            1,
                            {},
                            {S(WorldIndicator::SameTagsInfo, "Bell")},
                            false},
                    TagCase{"NoCamera",
                            "MainCamera",
                            "IndicatorCanvas",
                            0,
                            1,
                            {S(WorldIndicator::NoCameraError, "MainCamera (on Bell)")},
                            {},
                            false},
                    TagCase{"NoCanvas",
                            "MainCamera",
                            "IndicatorCanvas",
                            1,
                            0,
                            {S(WorldIndicator::NoCanvasError, "IndicatorCanvas (on Bell)")},
                            {},
                            false},
                    TagCase{"OneOfEach", "MainCamera", "IndicatorCanvas", 1, 1, {}, {}, true},
                    TagCase{"TwoCameras",
                            "MainCamera",
                            "IndicatorCanvas",
                            2,
                            1,
                            {S(WorldIndicator::ManyCamerasError, "MainCamera (on Bell): 2 found"),
                             S(WorldIndicator::CameraCandidateError, "Camera0 carries the tag MainCamera"),
                             S(WorldIndicator::CameraCandidateError, "Camera1 carries the tag MainCamera")},
                            {},
                            false},
                    TagCase{"TwoCanvases",
                            "MainCamera",
                            "IndicatorCanvas",
                            1,
                            2,
                            {S(WorldIndicator::ManyCanvasesError, "IndicatorCanvas (on Bell): 2 found"),
                             S(WorldIndicator::CanvasCandidateError, "Canvas0 carries the tag IndicatorCanvas"),
                             S(WorldIndicator::CanvasCandidateError, "Canvas1 carries the tag IndicatorCanvas")},
                            {},
                            false}),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST_F(WorldIndicatorTest, ATagTheProjectDoesNotDefineStopsTheStartWithTheEnginesError) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->canvasTag = "NoSuchTag";
    // Two frames with one exception in the log show that the failed start is not tried again in
    // the second frame.
    Step(2);
    EXPECT_EQ(log.Count(LogType::Exception), 1) << log.All();
    EXPECT_TRUE(log.Contains(LogType::Exception, "NoSuchTag"));
    EXPECT_FALSE(indicator->canvas);
    EXPECT_EQ(canvas->transform()->childCount(), 0);
}

TEST_F(WorldIndicatorTest, TagExistsOnlyForTagsTheProjectDefines) {
    EXPECT_TRUE(WorldIndicator::TagExists("MainCamera"));
    EXPECT_TRUE(WorldIndicator::TagExists(WorldIndicator::DefaultCanvasTag));
    EXPECT_FALSE(WorldIndicator::TagExists("NoSuchTag"));
}

TEST_F(WorldIndicatorTest, WithoutAnyIndicatorStepTheFrameDoesNothingWhenTheCameraIsMissing) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->cameraTag = "";
    // The edge indicator is on without being asked for, so with this both kinds are wanted, and
    // both counters below must still stay at 0.
    indicator->showPointer = true;
    Step(3);
    EXPECT_EQ(indicator->edgeInitialised, 0);
    EXPECT_EQ(indicator->pointerInitialised, 0);
    EXPECT_EQ(canvas->transform()->childCount(), 0);
}

// ---- builds ---------------------------------------------------------------------------------------

TEST_F(WorldIndicatorTest, IndicatorsOnObjectsOfOneNameKeepSeparateRoots) {
    // Both objects are called Lamp, so a root named after its object alone would make the lookups
    // by name below find the wrong one. EdgeRootName() must therefore differ between components,
    // not just between object names.
    WorldIndicator* a = MakeTarget("Lamp", {0, 0, 10});
    WorldIndicator* b = MakeTarget("Lamp", {2, 0, 10});
    Step();
    ASSERT_TRUE(a->edgeRootObject && b->edgeRootObject);
    EXPECT_NE(a->edgeRootObject->name(), b->edgeRootObject->name());
    EXPECT_EQ(Named(a->EdgeRootName()), a->edgeRootObject.get());
    EXPECT_EQ(Named(b->EdgeRootName()), b->edgeRootObject.get());
    EXPECT_EQ(a->edgeRootObject->layer(), WorldIndicator::BuiltLayer);
    // One edge root per indicator. The labels hang below their roots and do not count here.
    EXPECT_EQ(canvas->transform()->childCount(), 2);

    // Switching one off removes its own root only.
    a->showEdgeIndicator = false;
    Step();
    EXPECT_FALSE(a->edgeRootObject);
    EXPECT_TRUE(b->edgeRootObject);
}

TEST_F(WorldIndicatorTest, AnEmptyLabelTextShowsTheObjectsOwnName) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->labelText.clear();
    Step();
    // The object's name is written into the setting itself, not just into the shown text. The
    // second line of the label is the distance in whole units followed by the unit: 10 gives 10m.
    EXPECT_EQ(indicator->labelText, "Bell");
    ASSERT_TRUE(indicator->labelTextComponent);
    EXPECT_EQ(indicator->labelTextComponent->text(), "Bell\n10m");
    EXPECT_EQ(indicator->labelObject->name(), indicator->EdgeRootName() + "_Label");
}

TEST_F(WorldIndicatorTest, AMissingIconSpriteTakesTheOther) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    auto sprite = MakeSprite("away", 200.f);
    indicator->showIcon = true;
    // Only the out-of-view sprite is given, while the target is in view, so the icon can show
    // something only if the start has copied it to the other field.
    indicator->offscreenIconSprite = sprite;
    Step();
    EXPECT_EQ(indicator->onscreenIconSprite, sprite);
    EXPECT_TRUE(indicator->onScreen);
    ASSERT_TRUE(indicator->iconImage);
    EXPECT_EQ(indicator->iconImage->sprite, sprite);
    // Sizes are in hundredths of the sprite's measure: 200 gives 2.
    EXPECT_EQ(indicator->onscreenSpriteSize, engine::Vector2(2.f, 2.f));
    EXPECT_EQ(indicator->iconObject->layer(), WorldIndicator::BuiltLayer);
}

TEST_F(WorldIndicatorTest, MissingSpritesAndPrefabsWarnOnceAndBuildNothingOfTheirKind) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->showIcon = true;
    indicator->showPrefab = true;
    Step(3);
    // One warning for the icon and one for the prefab after three frames; a warning repeated per
    // frame would give 6.
    EXPECT_EQ(log.Count(LogType::Warning), 2) << log.All();
    EXPECT_TRUE(log.Contains(LogType::Warning, std::string(WorldIndicator::NoIconSpritesWarning) + "Bell"));
    EXPECT_TRUE(log.Contains(LogType::Warning, std::string(WorldIndicator::NoPrefabsWarning) + "Bell"));
    EXPECT_EQ(Named(indicator->EdgeRootName() + "_Icon"), nullptr);
    EXPECT_EQ(Named(indicator->EdgeRootName() + "_Prefab"), nullptr);
    // Without a sprite the size falls back to 1 in both directions, which leaves a scale
    // multiplied by it unchanged.
    EXPECT_EQ(indicator->onscreenSpriteSize, engine::Vector2(1.f, 1.f));
    EXPECT_EQ(indicator->offscreenSpriteSize, engine::Vector2(1.f, 1.f));
}

TEST_F(WorldIndicatorTest, APointerWithoutSpriteWarnsEvenWithItsImageOff) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->showEdgeIndicator = false;
    indicator->showPointer = true;
    // The image is off, so the warning must come from the missing sprite alone. The pointer root
    // is built all the same.
    indicator->showPointerImage = false;
    Step();
    EXPECT_TRUE(log.Contains(LogType::Warning, std::string(WorldIndicator::NoPointerSpriteWarning) + "Bell"));
    EXPECT_EQ(indicator->pointerSpriteSize, engine::Vector2(1.f, 1.f));
    EXPECT_TRUE(Named(indicator->PointerRootName()));
}

TEST_F(WorldIndicatorTest, APrefabWithoutItsRawImageChildWarnsAndIsNotInstantiatedAgain) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    int made = 0;
    indicator->showPrefab = true;
    // The callback runs once per instance made. It adds no child, which makes the prefab
    // incomplete, and the count shows that the failed build is not repeated in the three later
    // frames.
    indicator->onscreenPrefab = std::make_shared<engine::Prefab>("Bare", [&made](engine::GameObject&) { ++made; });
    Step(4);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, std::string(WorldIndicator::IncompletePrefabWarning) + "Bare"));
    EXPECT_FALSE(indicator->prefabBuilt);
}

// ---- teardown -------------------------------------------------------------------------------------

class FullIndicator : public WorldIndicatorTest {
protected:
    // Switches on every element before the first frame, so that one Step() builds the seven
    // objects listed in Built(). The base set-up must come first, since MakeTarget needs its
    // scene.
    void SetUp() override {
        WorldIndicatorTest::SetUp();
        indicator = MakeTarget("Bell", {0, 0, 10});
        indicator->showIcon = true;
        indicator->onscreenIconSprite = MakeSprite("icon");
        indicator->showPrefab = true;
        indicator->onscreenPrefab = MakePrefab("Near", &made);
        indicator->offscreenPrefab = MakePrefab("Far", &made);
        indicator->showPointer = true;
        indicator->showPointerImage = true;
        indicator->pointerSprite = MakeSprite("arrow");
        indicator->showPointerPrefab = true;
        indicator->pointerPrefab = MakePrefab("Orbit", &made);
        Step();
    }

    // Returns copies of the references in a fixed order. The copies go on naming the old objects
    // after the indicator has put new ones into its fields, and the order lets two builds be
    // compared entry by entry.
    std::vector<engine::Ref<engine::GameObject>> Built() const {
        return {indicator->edgeRootObject,       indicator->iconObject,        indicator->prefabInstance,
                indicator->labelObject,          indicator->pointerRootObject, indicator->pointerImageObject,
                indicator->pointerPrefabInstance};
    }
    // A reference tests false once its object is destroyed, and also when it was never filled, so
    // the result drops from 7 to 0 as a build goes away.
    static int Alive(const std::vector<engine::Ref<engine::GameObject>>& objects) {
        int n = 0;
        for (const auto& o : objects) n += o ? 1 : 0;
        return n;
    }

    WorldIndicator* indicator = nullptr;
    int made = 0;
};

TEST_F(FullIndicator, DisablingDestroysEverythingAndEnablingRebuildsItTheNextFrame) {
    const auto first = Built();
    ASSERT_EQ(Alive(first), 7);
    EXPECT_EQ(indicator->iconObject->transform()->parent(), indicator->edgeRoot.get());
    EXPECT_EQ(indicator->pointerPrefabInstance->name(), indicator->PointerRootName() + "_Prefab");

    indicator->setEnabled(false);
    // Needed before the check: the objects are removed during the frame, not inside setEnabled().
    Step();
    EXPECT_EQ(Alive(first), 0);
    EXPECT_EQ(canvas->transform()->childCount(), 0);

    indicator->setEnabled(true);
    Step();
    const auto second = Built();
    EXPECT_EQ(Alive(second), 7);
    // Being alive is not enough; each entry must be a new object and not the one from the first
    // build.
    for (size_t i = 0; i < second.size(); ++i) EXPECT_FALSE(second[i] == first[i]) << i;
    // The edge root and the pointer root. The other five objects hang below these two.
    EXPECT_EQ(canvas->transform()->childCount(), 2);
}

TEST_F(FullIndicator, ARebuildInTheFrameOfTheTeardownIsTheOneTheNextTeardownRemoves) {
    // Off and on between two frames: the old roots still wait for their destruction when the new
    // ones are built under the same names.
    indicator->setEnabled(false);
    indicator->setEnabled(true);
    Step();
    const auto rebuilt = Built();
    ASSERT_EQ(Alive(rebuilt), 7);
    // Four here would mean that the old pair had outlived the frame beside the new one.
    EXPECT_EQ(canvas->transform()->childCount(), 2);

    // A teardown still aimed at the first pair, which has the same names, would leave the rebuilt
    // objects alive here.
    indicator->setEnabled(false);
    Step();
    EXPECT_EQ(Alive(rebuilt), 0);
    EXPECT_EQ(canvas->transform()->childCount(), 0);
}

TEST_F(FullIndicator, ShowSettingsSwitchedOffRemoveTheirObjectsAndOnAgainBuildNewOnes) {
    // Copied before the switch, because the fields are expected to hold other objects, or none,
    // afterwards.
    const engine::Ref<engine::GameObject> icon = indicator->iconObject;
    const engine::Ref<engine::GameObject> pointerImage = indicator->pointerImageObject;
    indicator->showIcon = false;
    indicator->showPointerImage = false;
    Step();
    EXPECT_FALSE(icon);
    EXPECT_FALSE(pointerImage);
    // The label shares the edge root with the icon, so its survival shows that the root was not
    // rebuilt just to drop one child.
    EXPECT_TRUE(indicator->labelObject);

    indicator->showIcon = true;
    indicator->showPointerImage = true;
    Step();
    ASSERT_TRUE(indicator->iconObject);
    EXPECT_FALSE(indicator->iconObject == icon);
    // The new icon uses the old one's name, and the lookup must find the new one.
    EXPECT_EQ(Named(indicator->EdgeRootName() + "_Icon"), indicator->iconObject.get());
    EXPECT_TRUE(indicator->pointerImageObject);

    // A kind switched off is torn down whole, and comes back when switched on.
    indicator->showPointer = false;
    Step();
    EXPECT_FALSE(indicator->pointerRootObject);
    // Back at 0, the pointer is built from the start when it is wanted again. The image and prefab
    // settings stayed on, so both return below without being set again.
    EXPECT_EQ(indicator->pointerInitialised, 0);
    indicator->showPointer = true;
    Step();
    EXPECT_TRUE(indicator->pointerRootObject);
    EXPECT_TRUE(indicator->pointerImageObject);
    EXPECT_TRUE(indicator->pointerPrefabInstance);
}

} // namespace
} // namespace lh::test
