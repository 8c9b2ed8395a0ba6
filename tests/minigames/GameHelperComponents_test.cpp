// The mini-games' tiny scene pieces and the tag lookups.
#include "minigames/GameHelperComponents.h"

#include "minigames/GameHelpers.h"
#include "platform/input/Cursor.h"
#include "platform/object/Tags.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using lh::GameHelpers;

class HelperComponents : public lh::test::EngineTest {};

TEST_F(HelperComponents, CursorHiderFollowsItsMode) {
    struct Case {
        int mode;
        bool visibleAfter;
    };
    // 2 is no mode: the cursor stays as mode 1 left it.
    for (Case c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
        // The cursor's visibility is static and carries over from case to case, so the order
        // matters. Mode 1 hides it, mode 2 must leave it hidden, and mode 0 shows it. With mode 2
        // after mode 0 the cursor would be visible instead.
        GameObject::Create("Cursor")->AddComponent<lh::CursorHider>()->Mode = c.mode;
        Step();
        EXPECT_EQ(engine::Cursor::visible(), c.visibleAfter) << c.mode;
    }
}

TEST_F(HelperComponents, DelayedSceneLoaderLoadsAfterItsDelay) {
    engine::SceneRegistry::Register("Start", [](engine::Scene&) {
        auto* loader = GameObject::Create("Loader")->AddComponent<lh::DelayedSceneLoader>();
        loader->Delay = 1.f;
        loader->SceneName = "Menu";
    });
    engine::SceneRegistry::Register("Menu", [](engine::Scene&) {});
    engine::Runtime::Boot("Start");
    // Five frames of 0.1 s make 0.5 s, short of the delay of 1 s. Seven more make 1.2 s, which
    // leaves room for rounding and for the scene change itself.
    Step(5, 0.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Start");
    Step(7, 0.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(HelperComponents, TagLookupsSortByOrdinalNameAndStayAmongDirectChildren) {
    engine::Tags::Define("Piece");
    auto* board = GameObject::Create("Board");
    // Created out of order on purpose. By ordinal comparison the capital B comes before the small
    // a, so B-01 leads the sorted list, while b-02 stays the first child.
    for (const char* name : {"b-02", "B-01", "a-03"}) {
        auto* piece = GameObject::Create(name, board->transform());
        piece->setTag("Piece");
        // Same tag one level down: the search through the scene finds these, but the child lookups
        // must return 3 pieces, not 6.
        GameObject::Create("Deep", piece->transform())->setTag("Piece");
    }
    std::vector<std::string> names;
    for (GameObject* go : GameHelpers::FindSortedByTag("Piece"))
        if (go->name() != "Deep") names.push_back(go->name());
    EXPECT_EQ(names, (std::vector<std::string>{"B-01", "a-03", "b-02"}));
    EXPECT_EQ(GameHelpers::FindChildWithTag(board->transform(), "Piece")->name(), "b-02");
    EXPECT_EQ(GameHelpers::FindChildrenWithTag(board->transform(), "Piece").size(), 3u);
    EXPECT_EQ(GameHelpers::FindChildWithTag(board->transform(), ""), nullptr);
    GameHelpers::HideChildren(board->transform());
    EXPECT_FALSE(board->transform()->GetChild(0)->gameObject()->activeSelf());
    GameHelpers::ShowChildren(board->transform());
    EXPECT_TRUE(board->transform()->GetChild(2)->gameObject()->activeSelf());
}

} // namespace
