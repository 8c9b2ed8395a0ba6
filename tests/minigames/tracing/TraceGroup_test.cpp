// Shape groups: which shape may be traced, which one is shown, the entry and the key prefix.
#include "minigames/tracing/TraceGroup.h"

#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "tests/minigames/tracing/ShapeBuilder.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using lh::TraceGroup;
using lh::test::ShapeParts;

// Checks the questions the tracing code asks a group: whether a shape's turn has come, which shape
// is next, which paths are visible, and which level entry and key prefix belong to it. Most
// answers depend on whether the group is ordered, so several tests run the same steps on both
// kinds and expect opposite results. The fixture adds nothing of its own; the groups are made in
// the tests.
class Groups : public lh::test::TracingTest {};

TEST_F(Groups, AnOrderedGroupLetsAShapeBeTracedOnceEveryShapeBeforeItIsDone) {
    for (bool ordered : {true, false}) {
        TraceGroup* group = lh::test::MakeGroup(ordered ? "ordered" : "unordered", 3, ordered);
        group->Shapes[0]->Done = true;
        EXPECT_TRUE(group->CanTrace(group->Shapes[0].get()));
        EXPECT_TRUE(group->CanTrace(group->Shapes[1].get()));
        // Shape 1 is still open, so it bars shape 2 in the ordered group. Shape 0 has nothing
        // before it and is allowed even though it is done.
        EXPECT_EQ(group->CanTrace(group->Shapes[2].get()), !ordered);
        // For null the answer is just the group's kind: no when ordered, yes otherwise.
        EXPECT_EQ(group->CanTrace(nullptr), !ordered);
        EXPECT_EQ(group->get_FirstPendingIndex(), 1);
    }
}

TEST_F(Groups, IndexOfSkipsMissingEntriesAndAllDoneHasNoPendingShape) {
    TraceGroup* group = lh::test::MakeGroup("group", 3, true);
    lh::TraceShape* last = group->Shapes[2].get();
    // The destroyed shape leaves its slot in the list, so the last shape keeps index 2.
    engine::Object::DestroyImmediate(group->Shapes[0]->gameObject());
    EXPECT_EQ(group->IndexOf(last), 2);
    // Slot 0 now compares as null. Because it is skipped, a search for null gives -1 and not 0.
    EXPECT_EQ(group->IndexOf(nullptr), -1);
    TraceGroup* other = lh::test::MakeGroup("other", 1, true);
    EXPECT_EQ(group->IndexOf(other->Shapes[0].get()), -1);
    EXPECT_TRUE(group->CanTrace(other->Shapes[0].get())); // not in the list
    for (auto& shape : group->Shapes)
        if (shape) shape->Done = true;
    // The emptied slot does not count as pending, or this would be 0.
    EXPECT_EQ(group->get_FirstPendingIndex(), -1);
}

TEST_F(Groups, ShowingNoShapeHidesEveryPathInAnOrderedGroupAndOnlyDoneOnesOtherwise) {
    for (bool ordered : {true, false}) {
        std::vector<ShapeParts> parts;
        TraceGroup* group = lh::test::MakeGroup(ordered ? "ordered" : "unordered", 3, ordered, &parts);
        group->Shapes[1]->Done = true;
        // -1 matches no index. The unordered group still shows its open paths, since any of them
        // may be traced next.
        group->ShowOnlyShape(-1);
        EXPECT_EQ(parts[0].path->gameObject()->activeSelf(), !ordered);
        EXPECT_FALSE(parts[1].path->gameObject()->activeSelf());
        EXPECT_EQ(parts[2].path->gameObject()->activeSelf(), !ordered);
        group->ShowOnlyShape(2);
        EXPECT_TRUE(parts[2].path->gameObject()->activeSelf());
    }
}

TEST_F(Groups, ShowOnlyShapeHighlightsTheShownShapeAndDimsTheOthersOfAnOrderedGroup) {
    std::vector<ShapeParts> parts;
    TraceGroup* group = lh::test::MakeGroup("group", 2, true, &parts);
    group->ShowOnlyShape(1);
    // The highlight is applied over the following frames and not within the call, so the colours
    // are read after two.
    Step(2);
    auto alpha = [&](int i) {
        return parts[i].shape->StartMarker->gameObject()->GetComponent<engine::Image>()->color.a;
    };
    EXPECT_FLOAT_EQ(alpha(0), lh::TraceShape::DimmedMarkerAlpha);
    EXPECT_FLOAT_EQ(alpha(1), 1.f);
}

TEST_F(Groups, ThePictureIsFoundByNameAndTheEntryIsTheCurrentSetsLevel) {
    auto* go = GameObject::Create("Figure");
    go->SetActive(false);
    auto* group = go->AddComponent<TraceGroup>();
    // The child has to exist before the group wakes, as nothing assigns Picture by hand.
    GameObject::Create(std::string(TraceGroup::PictureChildName), go->transform());
    go->SetActive(true);
    EXPECT_TRUE(group->Picture);
    // There is no current set yet. The entry is looked up on each call, so the set made below is
    // found without waking the group again.
    EXPECT_EQ(group->get_Entry(), nullptr);
    MakeSet(std::string(lh::LevelSet::TracingSetName), [](lh::LevelSet& set) {
        set.Levels = {Entry(LevelPrefab("one")), Entry(LevelPrefab("two"))};
    });
    group->LevelIndex = 1;
    ASSERT_NE(group->get_Entry(), nullptr);
    EXPECT_EQ(group->get_Entry()->LevelObject->name(), "two");
    // The set has two levels, so 2 is the first index past the end; like -1 it gives null.
    group->LevelIndex = 2;
    EXPECT_EQ(group->get_Entry(), nullptr);
    group->LevelIndex = -1;
    EXPECT_EQ(group->get_Entry(), nullptr);
}

TEST_F(Groups, TheKeyPrefixComesFromTheBoardsBuilderWhenThereIsOne) {
    auto* piece = GameObject::Create("A-piece");
    EXPECT_EQ(TraceGroup::GetKeyPrefix(piece), "A");
    auto* board = GameObject::Create("Board")->AddComponent<lh::PathGameVariantController>();
    // A board without a builder changes nothing: the prefix is still what stands before the dash
    // in the piece's name.
    EXPECT_EQ(TraceGroup::GetKeyPrefix(piece), "A");
    board->levelBuilder = GameObject::Create("CAT-board")->AddComponent<lh::LevelBuilder>();
    EXPECT_EQ(TraceGroup::GetKeyPrefix(piece), "CAT");
    // Once there is a builder its name alone decides, so the piece may even be null.
    EXPECT_EQ(TraceGroup::GetKeyPrefix(nullptr), "CAT");
}

} // namespace
