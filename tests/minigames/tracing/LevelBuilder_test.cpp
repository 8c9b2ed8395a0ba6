// The level builder: where the layout's pieces go, which object a key stands for, and what a build
// clears; the palette's finder.
#include "minigames/tracing/LevelBuilder.h"

#include <memory>

#include "minigames/tracing/NamedObjectFinder.h"
#include "platform/render/Camera.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Prefab;
using engine::Vector3;
using lh::LevelBuilder;
using lh::LevelSet;
using lh::NamedObjectFinder;

// Builds boards from text layouts and checks where the pieces land, which prefab a character
// stands for and what a rebuild removes. Finder supplies the palette: prefabs of level sets whose
// levels are the pieces. Builder sets the grid and the text, and Build then looks up each
// character, places the pieces under the builder and lists those with a trace group in Groups, in
// reading order. The camera's aspect scales the board, so SetUp fixes it at 1 to keep positions
// simple.
class Boards : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->setAspect(1.f);
    }

    // A level-set prefab whose levels are the given pieces.
    static std::shared_ptr<Prefab> SetPrefab(const std::string& name, std::vector<std::shared_ptr<Prefab>> pieces) {
        // The pieces are captured by value because the prefab keeps this function and runs it
        // after SetPrefab has returned.
        return std::make_shared<Prefab>(name, [pieces](GameObject& root) {
            auto* set = root.AddComponent<LevelSet>();
            for (const auto& piece : pieces) set->Levels.push_back(Entry(piece));
        });
    }

    NamedObjectFinder* Finder(std::vector<std::shared_ptr<Prefab>> sets) {
        auto* go = GameObject::Create("Finder");
        // Activation is what makes the finder create its sets, so Prefabs has to be filled while
        // the object is still inactive.
        go->SetActive(false);
        auto* finder = go->AddComponent<NamedObjectFinder>();
        finder->Prefabs = std::move(sets);
        go->SetActive(true);
        return finder;
    }

    // A builder at (10, 20) with cells 1 wide and 2 high.
    LevelBuilder* Builder(const std::string& layout) {
        auto* builder = GameObject::Create("Builder")->AddComponent<LevelBuilder>();
        builder->Scale = 1.f;
        builder->CellWidth = 1.f;
        builder->CellHeight = 2.f;
        builder->Offset = {10, 20};
        builder->Layout = layout;
        return builder;
    }

    // A piece's key is the part of its name before the dash, so these three answer to A, B and C.
    void StandardPalette() {
        Finder({SetPrefab("Pieces", {LevelPrefab("A-a"), LevelPrefab("B-b"), LevelPrefab("C-c")})});
    }

    engine::Camera* camera = nullptr;
};

TEST_F(Boards, PiecesSitOnAGridCentredOnTheBuilder) {
    StandardPalette();
    struct Case {
        const char* layout;
        std::vector<Vector3> positions;
    };
    // Columns are 1 apart and rows 2 apart, with the first row on top. "AB" is 2 wide, so its cell
    // centres lie half a cell either side of x = 10, at 9.5 and 10.5. "A\nB" is 4 high, so its
    // rows lie 1 above and below y = 20, at 21 and 19. A space takes a cell inside a row but not
    // at the ends of the text.
    const std::vector<Case> cases = {
        {"AB", {{9.5f, 20, 0}, {10.5f, 20, 0}}},      {"ABC", {{9, 20, 0}, {10, 20, 0}, {11, 20, 0}}},
        {"A\nB", {{10, 21, 0}, {10, 19, 0}}},         {"A\nB\nC", {{10, 22, 0}, {10, 20, 0}, {10, 18, 0}}},
        {"A\n\nB", {{10, 22, 0}, {10, 18, 0}}},       // the empty row keeps its place
        {"A\rB", {{9, 20, 0}, {11, 20, 0}}},          // a carriage return takes a cell
        {" \tAB\n", {{9.5f, 20, 0}, {10.5f, 20, 0}}}, // trimmed
        {"A B", {{9, 20, 0}, {11, 20, 0}}},
    };
    for (const Case& c : cases) {
        LevelBuilder* builder = Builder(c.layout);
        builder->Build();
        ASSERT_EQ(builder->Groups.size(), c.positions.size()) << c.layout;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const Vector3 p = builder->Groups[i]->transform()->position();
            EXPECT_NEAR(p.x, c.positions[i].x, 1e-4f) << c.layout << " piece " << i;
            EXPECT_NEAR(p.y, c.positions[i].y, 1e-4f) << c.layout << " piece " << i;
        }
        // Removed before the next case so that its pieces do not stay in the scene.
        engine::Object::DestroyImmediate(builder->gameObject());
    }
}

TEST_F(Boards, TheCameraAspectScalesTheBoardAndItsCells) {
    StandardPalette();
    camera->setAspect(2.f);
    LevelBuilder* builder = Builder("AB");
    // Aspect 2 times Scale 0.5 gives 1 for the board's scale and for the cell width. Were the
    // aspect ignored, the cells would be 0.5 wide and A would sit at 9.75.
    builder->Scale = 0.5f;
    builder->Build();
    EXPECT_EQ(builder->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(builder->Groups[0]->transform()->position().x, 9.5f, 1e-4f); // w = 2 * 0.5 * 1
    EXPECT_EQ(builder->gameObject()->name(), std::string("AB") + std::string(LevelBuilder::NameSuffix));
    EXPECT_EQ(builder->Groups[0]->gameObject()->name(), "A-a");
    EXPECT_EQ(builder->Groups[0]->transform()->parent(), builder->transform());
}

TEST_F(Boards, TheFirstObjectOfAKeyWinsAndTheCustomTextSetIsLeftOut) {
    // C exists only in the custom text set, which is skipped, so "ABC" yields two groups. For A,
    // the first match in the order of sets and levels beats A-again and A-second.
    Finder({SetPrefab(std::string(LevelSet::CustomTextSetName), {LevelPrefab("A-custom"), LevelPrefab("C-custom")}),
            SetPrefab("First", {LevelPrefab("A-first"), LevelPrefab("A-again"), LevelPrefab("B")}),
            SetPrefab("Second", {LevelPrefab("A-second"), LevelPrefab("B-second")})});
    LevelBuilder* builder = Builder("ABC");
    builder->Build();
    ASSERT_EQ(builder->Groups.size(), 2u);
    EXPECT_EQ(builder->Groups[0]->gameObject()->name(), "A-first");
    EXPECT_EQ(builder->Groups[1]->gameObject()->name(), "B"); // keyed by its whole name
}

TEST_F(Boards, ABuildClearsTheOldBoardAndEveryChildAtOnce) {
    StandardPalette();
    LevelBuilder* builder = Builder("AB");
    // This child was never in Groups, so clearing only the listed pieces would leave it behind.
    GameObject::Create("HandPlaced", builder->transform());
    builder->Build();
    builder->Layout = "C";
    builder->Build();
    // Checked without stepping a frame: the old children must be gone when Build returns, not at
    // the end of the frame.
    ASSERT_EQ(builder->transform()->childCount(), 1);
    EXPECT_EQ(builder->transform()->GetChild(0)->gameObject()->name(), "C-c");
    EXPECT_EQ(GameObject::Find("A-a"), nullptr);
    EXPECT_EQ(GameObject::Find("HandPlaced"), nullptr);
    // An empty layout changes nothing, so the board with C stays as it was.
    builder->Layout = "";
    builder->Build();
    EXPECT_EQ(builder->Groups.size(), 1u);
    EXPECT_EQ(builder->transform()->childCount(), 1);
}

TEST_F(Boards, APieceWithoutAGroupIsLeftOutOfTheGroups) {
    // This piece has no TraceGroup, so Groups cannot hold it; a warning names the prefab instead.
    auto plain = std::make_shared<Prefab>("P-plain", [](GameObject&) {});
    Finder({SetPrefab("Pieces", {LevelPrefab("A-a"), plain})});
    LevelBuilder* builder = Builder("PA");
    builder->Build();
    ASSERT_EQ(builder->Groups.size(), 1u);
    EXPECT_EQ(builder->Groups[0]->gameObject()->name(), "A-a");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "P-plain"));
    // The lookup goes by the group's instance ID. The builder's own ID belongs to no group and
    // gives -1.
    EXPECT_EQ(builder->IndexOfGroup(builder->Groups[0]->GetInstanceID()), 0);
    EXPECT_EQ(builder->IndexOfGroup(builder->GetInstanceID()), -1);
}

TEST_F(Boards, DoneAndPendingFollowTheGroups) {
    StandardPalette();
    LevelBuilder* builder = Builder("ABC");
    // Before a build there are no groups, so all of them count as done and none is pending.
    EXPECT_TRUE(builder->get_AllDone());
    EXPECT_EQ(builder->get_FirstPendingIndex(), -1);
    builder->Build();
    builder->Groups[0]->Done = true;
    builder->Groups[1]->Done = true;
    EXPECT_FALSE(builder->get_AllDone());
    // With groups 0 and 1 done, the first pending one is index 2.
    EXPECT_EQ(builder->get_FirstPendingIndex(), 2);
    builder->Groups[2]->Done = true;
    EXPECT_TRUE(builder->get_AllDone());
    EXPECT_EQ(builder->get_FirstPendingIndex(), -1);
}

TEST_F(Boards, WithoutAFinderTheBoardIsEmptyAndWithoutACameraTheAspectIsOne) {
    LevelBuilder* builder = Builder("AB");
    // An old child shows that the board is cleared even when no finder is there to fill it again.
    GameObject::Create("Old", builder->transform());
    builder->Build();
    EXPECT_TRUE(builder->Groups.empty());
    EXPECT_EQ(builder->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, LevelBuilder::NoFinderError));
    // The finder appears only after the first build, and the second build of the same builder
    // still finds it.
    StandardPalette();
    engine::Object::DestroyImmediate(camera->gameObject());
    builder->Build();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, LevelBuilder::NoCameraWarning));
    // With an aspect of 1 the cell is 1 wide, so B stands at 10 + 0.5.
    EXPECT_NEAR(builder->Groups[1]->transform()->position().x, 10.5f, 1e-4f);
}

TEST_F(Boards, TheFinderMakesEachMissingSetOnceAndReadsThePrefabAssets) {
    auto sets = SetPrefab("Pieces", {LevelPrefab("A-a")});
    // The null entry must be passed over without stopping the sets beside it.
    NamedObjectFinder* finder = Finder({sets, nullptr});
    EXPECT_NE(GameObject::Find("Pieces"), nullptr);
    // Activation has already created Pieces, so this further call must not add a second one.
    finder->SpawnMissing();
    int count = 0;
    for (GameObject* go : GameObject::AllInHierarchyOrder(false)) count += go->name() == "Pieces";
    EXPECT_EQ(count, 1);
    auto found = finder->GetLevelSets({});
    ASSERT_EQ(found.size(), 1u);
    // The set returned belongs to the prefab's template, not to the copy spawned in the scene.
    EXPECT_EQ(found[0]->gameObject(), sets->Template());
    // The names passed in are the sets to leave out.
    EXPECT_TRUE(finder->GetLevelSets({"Pieces"}).empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "missing"));
}

} // namespace
