// The page factory: numbered names, a page stretched over its container with a fixed column count,
// and a prefab without its page parts refused.
#include "minigames/tracing/LevelPage.h"

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::GridLayoutGroup;
using engine::RectTransform;
using lh::LevelPage;

// Checks what LevelPage::Create makes of a prefab, a container, an index and a column count.
// PagePrefab supplies the prefab, with a size that does not fit on purpose, and can leave out the
// grid to provoke the refusal. The Pages fixture supplies a parent of known size, so that the
// tests can compare the finished rect with plain numbers.
std::shared_ptr<engine::Prefab> PagePrefab(bool withGrid = true) {
    return std::make_shared<engine::Prefab>("Page", [withGrid](GameObject& root) {
        // Stretched anchors: zero offsets then fill the parent.
        auto* rt = root.AddComponent<RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        // With stretched anchors the size is the parent's plus this delta, so an untouched page
        // would measure 840 by 640 in the 800 by 600 container.
        rt->setSizeDelta({40, 40});
        root.AddComponent<LevelPage>();
        if (withGrid) root.AddComponent<GridLayoutGroup>();
    });
}

class Pages : public lh::test::TracingTest {
protected:
    RectTransform* Container() {
        auto* go = GameObject::CreateUI("Pages");
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->setSizeDelta({800, 600});
        return rt;
    }
};

TEST_F(Pages, NamedStretchedAndGridded) {
    struct Case {
        int index;
        // The number in the name is the index plus one, padded to two digits: 0 gives Page01, and
        // 99 gives Page100 because padding does not cut longer numbers.
        const char* name;
    } cases[] = {{0, "Page01"}, {11, "Page12"}, {99, "Page100"}};
    RectTransform* container = Container();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* page = LevelPage::Create(PagePrefab(), container, c.index, 3);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->name(), c.name);
        EXPECT_EQ(page->transform()->parent(), container);
        EXPECT_EQ(page->GetComponent<LevelPage>()->index, c.index);
        auto* grid = page->GetComponent<GridLayoutGroup>();
        EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
        EXPECT_EQ(grid->constraintCount, 3);
        auto* rt = static_cast<RectTransform*>(page->transform());
        EXPECT_NEAR(rt->rect().width, 800, 1e-3f);
        EXPECT_NEAR(rt->rect().height, 600, 1e-3f);
        EXPECT_NEAR(rt->offsetMin().x, 0, 1e-3f);
        EXPECT_NEAR(rt->offsetMax().y, 0, 1e-3f);
    }
}

TEST_F(Pages, APrefabWithoutItsPartsMakesNothing) {
    EXPECT_EQ(LevelPage::Create(PagePrefab(false), Container(), 0, 3), nullptr);
    // A refused page must not stay behind in the scene.
    EXPECT_EQ(GameObject::FindObjectOfType<LevelPage>(), nullptr);
    // Checked before the call with the null prefab, so the message cannot come from that one.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "needs a LevelPage"));
    EXPECT_EQ(LevelPage::Create(nullptr, Container(), 0, 3), nullptr);
}

} // namespace
