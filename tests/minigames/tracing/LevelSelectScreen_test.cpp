// The level select screen: pages and dots by the set's size, the miniature's placement, locks and
// stars of the buttons, the start page rule, saved colours in both draw modes, the selecting click,
// and the sets that are empty, missing or lost their first level object.
#include "minigames/tracing/LevelSelectScreen.h"

#include <string>
#include <vector>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/DrawnLine.h"
#include "minigames/tracing/GameMenuController.h"
#include "minigames/tracing/LevelPage.h"
#include "minigames/tracing/LevelSlot.h"
#include "minigames/tracing/PageDot.h"
#include "minigames/tracing/PagedLevelSelect.h"
#include "minigames/tracing/ProgressStore.h"
#include "platform/object/Tags.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/minigames/tracing/ShapeBuilder.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using lh::LevelSelectScreen;
using lh::LevelSet;
using lh::PagedLevelSelect;
using lh::ProgressStore;

// Builds a complete level select screen from prefabs made in code, lets frames run until its
// loading indicator goes off, and inspects the resulting object tree. Levels makes the current set
// and MakeScreen wires screen and pager. A test assigns the result to the screen field and then
// calls Build, after which Button and Miniature find the pieces by name. Stored progress has to be
// written before the set that should load it wakes, and saved colours before the screen builds its
// grid.
std::shared_ptr<engine::Prefab> UiPrefab(const std::string& name, const std::function<void(GameObject&)>& more) {
    // The callback is copied into the builder, since a reference to the caller's temporary would
    // dangle if the prefab ran the builder later.
    return std::make_shared<engine::Prefab>(name, [more](GameObject& root) {
        auto* rt = root.AddComponent<engine::RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        more(root);
    });
}

// A figure with one shape "shape-<a>-<b>" and a picture whose preview-hidden child goes.
std::shared_ptr<engine::Prefab> FigurePrefab(const std::string& name, bool withPath = true) {
    return std::make_shared<engine::Prefab>(name, [withPath](GameObject& root) {
        auto* group = root.AddComponent<lh::TraceGroup>();
        auto* picture = GameObject::Create(std::string(lh::TraceGroup::PictureChildName), root.transform());
        GameObject::Create(std::string(LevelSelectScreen::HiddenInPreviewName), picture->transform());
        lh::test::ShapeParts parts = lh::test::MakeShape("shape-2-5", root.transform(), {{0, 0, 0}, {1, 1, 0}});
        // The shape itself stays in the group and merely loses its path, which is the broken
        // figure the missing-path error is about.
        if (!withPath) engine::Object::DestroyImmediate(parts.path->gameObject());
        group->Shapes.emplace_back(parts.shape);
    });
}

class LevelSelect : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        // The page and dot prefabs below set these tags on their roots, so the tags are defined
        // before any screen is made.
        engine::Tags::Define(std::string(PagedLevelSelect::PageTag));
        engine::Tags::Define(std::string(PagedLevelSelect::DotTag));
        // A fixed resolution keeps the screen scale the same on each run. The miniature test also
        // needs that scale to differ from 1.
        engine::Screen::SetResolution(1600, 900);
        auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->gameObject()->setTag(engine::Camera::MainCameraTag);
        // Two blank sprites are enough, because the star test compares which sprite object an
        // image holds and not what it looks like.
        full = std::make_shared<engine::Sprite>();
        empty = std::make_shared<engine::Sprite>();
    }

    // The screen and its pager over the current set; built when the frames run.
    LevelSelectScreen* MakeScreen() {
        auto* pagerObject = GameObject::CreateUI("Pager");
        // The pager stays inactive until its content is set, so that it does not come to life half
        // wired. The screen object below is handled the same way.
        pagerObject->SetActive(false);
        auto* scroll = pagerObject->AddComponent<engine::ScrollRect>();
        auto* pages = GameObject::CreateUI("Pages", pagerObject->transform());
        scroll->content = static_cast<engine::RectTransform*>(pages->transform());
        pager = pagerObject->AddComponent<PagedLevelSelect>();
        // The scroll rect, the pager and the screen's page container all refer to the same Pages
        // object, so the pages the screen adds are the ones the pager looks through.
        pager->content = static_cast<engine::RectTransform*>(pages->transform());
        pagerObject->SetActive(true);
        auto* dots = GameObject::CreateUI("Dots");
        auto* go = GameObject::Create("LevelSelect");
        go->SetActive(false);
        auto* screen = go->AddComponent<LevelSelectScreen>();
        screen->pageContainer = pages->transform();
        screen->dotContainer = dots->transform();
        screen->fullStar = full;
        screen->emptyStar = empty;
        // Doubles as the signal that building is over: Build waits for this object to become
        // inactive.
        screen->loadingIndicator = GameObject::Create("Loading");
        screen->pagePrefab = UiPrefab("Page", [](GameObject& root) {
            root.setTag(std::string(PagedLevelSelect::PageTag));
            root.AddComponent<lh::LevelPage>();
            root.AddComponent<engine::GridLayoutGroup>();
        });
        screen->dotPrefab = UiPrefab("Dot", [](GameObject& root) {
            root.setTag(std::string(PagedLevelSelect::DotTag));
            root.AddComponent<engine::Image>();
            root.AddComponent<engine::Button>();
        });
        // The button's children carry the names the screen declares as constants. The tests look
        // them up through the same constants, so a renamed part needs no change here.
        screen->levelButtonPrefab = UiPrefab("LevelButton", [](GameObject& root) {
            root.AddComponent<engine::Button>();
            root.AddComponent<lh::LevelSlot>();
            GameObject::CreateUI(std::string(LevelSelectScreen::PreviewHolderName), root.transform());
            auto* stars = GameObject::CreateUI(std::string(LevelSelectScreen::StarGroupName), root.transform());
            // Three images in child order; the star test reads star s as child s.
            for (int s = 0; s < 3; ++s)
                GameObject::CreateUI("Star" + std::to_string(s), stars->transform())->AddComponent<engine::Image>();
            GameObject::CreateUI(std::string(LevelSelectScreen::LockIconName), root.transform());
            GameObject::CreateUI(std::string(LevelSelectScreen::LockOverlayName), root.transform());
        });
        go->SetActive(true);
        pagesContainer = pages->transform();
        dotsContainer = dots->transform();
        return screen;
    }

    LevelSet* Levels(int count, bool unlockAll = false, const std::function<void(LevelSet&)>& more = nullptr) {
        // Registered under the tracing set's name, which is the default current set, so the screen
        // finds it without further setup.
        return MakeSet(std::string(LevelSet::TracingSetName), [&](LevelSet& set) {
            for (int i = 0; i < count; ++i) set.Levels.push_back(Entry(FigurePrefab("Figure" + std::to_string(i))));
            set.UnlockAll = unlockAll;
            // Runs last, so a test can replace entries or settings made above while the set is
            // still being filled.
            if (more) more(set);
        });
    }

    // By the current set's keys: levels 0 .. open - 1 stored open, the rest stored locked; stars
    // stored for 0 .. starred - 1.
    static void StoreProgress(int count, int open, int starred) {
        // Needs a current set, because the storage keys are derived from it. For example, a count
        // of 13 with 6 open and 6 starred stores levels 0 to 5 open with two stars each and levels
        // 6 to 12 locked.
        const LevelSet& set = *LevelSet::get_Current();
        for (int i = 0; i < count; ++i) ProgressStore::SetLocked(i, i >= open, set);
        for (int i = 0; i < starred; ++i) ProgressStore::SetStars(i, 2, set);
    }

    // The screen field must already be set. On a timeout the assertion fails the test but returns
    // from this helper alone.
    void Build() {
        ASSERT_TRUE(StepUntil([&] { return !screen->loadingIndicator->activeSelf(); }, 5));
    }
    // Searches page by page for the exact button name, so the result also tells through its parent
    // which page the level landed on. Gives null when no such button was built, which the
    // lost-level test relies on.
    Transform* Button(int level) const {
        for (int p = 0; p < pagesContainer->childCount(); ++p) {
            Transform* page = pagesContainer->GetChild(p);
            for (int b = 0; b < page->childCount(); ++b)
                if (page->GetChild(b)->gameObject()->name() ==
                    std::string(LevelSelectScreen::ButtonNamePrefix) + std::to_string(level))
                    return page->GetChild(b);
        }
        return nullptr;
    }
    static Transform* Miniature(Transform* button) {
        // Takes the holder's first child, so the button must exist and its miniature must have
        // been made.
        return button->Find(LevelSelectScreen::PreviewHolderName)->GetChild(0);
    }
    static bool ChildActive(Transform* button, std::string_view name) {
        // Reads the child's own flag, so a hidden parent does not affect the answer.
        return button->Find(name)->gameObject()->activeSelf();
    }

    std::shared_ptr<engine::Sprite> full, empty;
    PagedLevelSelect* pager = nullptr;
    LevelSelectScreen* screen = nullptr;
    Transform* pagesContainer = nullptr;
    Transform* dotsContainer = nullptr;
};

// A page holds twelve buttons, so thirteen levels are the smallest set that needs a second page:
// levels 0 to 11 fill the first and level 12 sits alone on the other.
TEST_F(LevelSelect, ThirteenLevelsMakeTwoPagesAndTwoDotsOfMiniatures) {
    LevelSet* set = Levels(13, false, [](LevelSet& s) { s.ItemScale = 0.5f; });
    screen = MakeScreen();
    Build();
    ASSERT_EQ(pagesContainer->childCount(), 2);
    EXPECT_EQ(pagesContainer->GetChild(0)->gameObject()->name(), "Page01");
    EXPECT_EQ(pagesContainer->GetChild(0)->childCount(), 12);
    EXPECT_EQ(pagesContainer->GetChild(1)->childCount(), 1);
    EXPECT_EQ(pagesContainer->GetChild(1)->GetComponent<engine::GridLayoutGroup>()->constraintCount, 3);
    ASSERT_EQ(dotsContainer->childCount(), 2);
    EXPECT_EQ(dotsContainer->GetChild(1)->GetComponent<lh::PageDot>()->page->index, 1);
    EXPECT_TRUE(pagesContainer->gameObject()->activeSelf());
    EXPECT_TRUE(dotsContainer->gameObject()->activeSelf());
    // The pager found what was built.
    EXPECT_EQ(pager->pages.size(), 2u);
    EXPECT_EQ(pager->dots.size(), 2u);

    Transform* last = Button(12);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->parent(), pagesContainer->GetChild(1));
    EXPECT_EQ(last->GetComponent<lh::LevelSlot>()->index, 12);
    Transform* mini = Miniature(last);
    EXPECT_EQ(mini->gameObject()->name(), "Figure12");
    const float k = lh::GameHelpers::GetScreenScale();
    // With a scale of 1 the next check could not tell whether the screen scale was applied at all.
    ASSERT_NE(k, 1.f);
    // The set's item scale times the screen scale gives x and y, while z is flattened to 0.
    EXPECT_EQ(mini->localScale(), engine::Vector3(0.5f * k, 0.5f * k, 0.f));
    EXPECT_EQ(mini->localPosition(), engine::Vector3::zero());
    // The miniature is a picture, not a figure to trace.
    auto* group = mini->GetComponent<lh::TraceGroup>();
    EXPECT_FALSE(group->enabled());
    EXPECT_FALSE(mini->Find(lh::TraceGroup::PictureChildName)
                     ->Find(LevelSelectScreen::HiddenInPreviewName)
                     ->gameObject()
                     ->activeSelf());

    // The click selects through the menu read when it happens.
    set->Levels[12].Locked = false;
    auto* menu = GameObject::Create("Menu")->AddComponent<lh::GameMenuController>();
    ASSERT_EQ(lh::GameMenuController::Instance.get(), menu);
    last->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(lh::LevelEntry::CurrentIndex, 12);
}

TEST_F(LevelSelect, LockedButtonsAreDisabledUnlessTheSetUnlocksAll) {
    for (bool unlockAll : {false, true}) {
        SCOPED_TRACE(unlockAll);
        LevelSet* set = Levels(3, unlockAll);
        screen = MakeScreen();
        Build();
        // Unlocking everything changes what the buttons show and allow, while the entry itself
        // keeps its lock.
        ASSERT_TRUE(set->Levels[1].Locked);
        Transform* open = Button(0);
        Transform* locked = Button(1);
        EXPECT_TRUE(open->GetComponent<engine::Button>()->interactable());
        EXPECT_FALSE(ChildActive(open, LevelSelectScreen::LockIconName));
        EXPECT_FALSE(ChildActive(open, LevelSelectScreen::LockOverlayName));
        EXPECT_TRUE(ChildActive(open, LevelSelectScreen::StarGroupName));
        // Level 1 is locked in the data, so its button, lock icon and star group must follow
        // unlockAll, whereas level 0 looks open in both passes.
        EXPECT_EQ(locked->GetComponent<engine::Button>()->interactable(), unlockAll);
        EXPECT_EQ(ChildActive(locked, LevelSelectScreen::LockIconName), !unlockAll);
        EXPECT_EQ(ChildActive(locked, LevelSelectScreen::StarGroupName), unlockAll);
        // Destroyed at once, before the next pass makes a set with the same name: destroying a set
        // removes its name from the registry even when a newer set holds it.
        engine::Object::DestroyImmediate(set->gameObject());
        engine::Object::DestroyImmediate(screen->gameObject());
        engine::Object::DestroyImmediate(pager->gameObject());
    }
}

TEST_F(LevelSelect, TheStartPageIsThatOfTheFurthestLevelToPlay) {
    struct Case {
        const char* name;
        int open, starred; // stored progress of 13 levels; -1 stores nothing
        bool unlockAll;
        // The pager's page before and after the build. They differ where the screen has to move
        // the pager and are equal where it has to leave it alone.
        int before, after;
    } cases[] = {
        {"fresh install: level 0", -1, 0, false, 1, 0},
        {"the last open level has no stars", 13, 12, false, 0, 1},
        {"the next level is stored locked", 6, 6, false, 1, 0},
        {"every level open with stars: no choice", 13, 13, false, 0, 0},
        {"unlock all chooses nothing", -1, 0, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the progress stored by the previous row, which would otherwise decide the start
        // page of this one.
        engine::PlayerPrefs::DeleteAll();
        // An empty set that exists just to provide the storage keys. It has to go before the real
        // set is made, or its destruction would take the shared name away, and the real set has to
        // come after the storing, because locks and stars are loaded when it wakes.
        LevelSet* probe = Levels(0);
        if (c.open >= 0) StoreProgress(13, c.open, c.starred);
        engine::Object::DestroyImmediate(probe->gameObject());
        LevelSet* set = Levels(13, c.unlockAll);
        screen = MakeScreen();
        // Set before any frame runs, so it is in place when the screen chooses the start page.
        pager->currentPage = c.before;
        Build();
        EXPECT_EQ(pager->currentPage, c.after);
        engine::Object::DestroyImmediate(set->gameObject());
        engine::Object::DestroyImmediate(screen->gameObject());
        engine::Object::DestroyImmediate(pager->gameObject());
    }
}

TEST_F(LevelSelect, StarsShowTheEntrysCount) {
    // Unlocks everything, as locked buttons would hide their star groups.
    LevelSet* set = Levels(5, true);
    const int stars[] = {0, 1, 2, 3, 5};
    // Written straight into the entries after the set woke, so the out-of-range 5 reaches the
    // screen without passing through loading.
    for (int i = 0; i < 5; ++i) set->Levels[static_cast<size_t>(i)].Stars = stars[i];
    screen = MakeScreen();
    Build();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(stars[i]);
        Transform* group = Button(i)->Find(LevelSelectScreen::StarGroupName);
        // A count above 3 shows as no stars and is not capped at three. With 2 earned, images 0
        // and 1 are full and image 2 is empty.
        const int earned = stars[i] <= 3 ? stars[i] : 0;
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(group->GetChild(s)->GetComponent<engine::Image>()->sprite, s < earned ? full : empty) << s;
    }
    // After the build this refers to the star group of the last button made, here that of level 4.
    EXPECT_EQ(screen->lastStarGroup.get(), Button(4)->Find(LevelSelectScreen::StarGroupName));
}

TEST_F(LevelSelect, ASavedColourShowsInTheMiniatureByTheDrawMode) {
    const engine::Color red{1, 0, 0, 1};
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        engine::PlayerPrefs::DeleteAll();
        // The stored option and the draw mode are inverse: option 1 gives mode 0 and option 0
        // gives mode 1.
        ProgressStore::SetDrawOption(mode == 1 ? 0 : 1);
        LevelSet* set = Levels(2, false, [](LevelSet& s) {
            s.LinePrefab = std::make_shared<engine::Prefab>("Line", [](GameObject& root) {
                root.AddComponent<engine::LineRenderer>();
                root.AddComponent<lh::DrawnLine>()->minPointDistance = 0.f;
            });
        });
        // The draw mode is read when the set starts, before the grid is built.
        ProgressStore::SaveColor(1, -1, 2, 5, red, *set);
        screen = MakeScreen();
        Build();
        ASSERT_EQ(set->DrawMode, mode);
        for (int level : {0, 1}) {
            SCOPED_TRACE(level);
            const bool saved = level == 1;
            auto* shape = Miniature(Button(level))->GetComponent<lh::TraceGroup>()->Shapes[0].get();
            EXPECT_EQ(shape->StartMarker->gameObject()->activeSelf(), !saved);
            EXPECT_EQ(shape->EndMarker->gameObject()->activeSelf(), !saved);
            if (mode == 0) {
                // In mode 0 a saved shape is shown by its image filled completely in the saved
                // colour, with the path hidden.
                EXPECT_EQ(shape->Path->gameObject()->activeSelf(), !saved);
                EXPECT_EQ(shape->FillImage->fillAmount(), saved ? 1.f : 0.f);
                if (saved) { EXPECT_EQ(shape->FillImage->color, red); }
            } else {
                // In mode 1 the line object exists for both levels, so a saved colour shows by the
                // line having points.
                ASSERT_NE(shape->Line.get(), nullptr);
                auto* line = shape->Line->GetComponent<engine::LineRenderer>();
                EXPECT_EQ(line->positionCount() > 0, saved);
                if (saved) { EXPECT_EQ(lh::GameHelpers::GetFirstColor(&shape->Line->colorGradient()), red); }
            }
        }
        engine::Object::DestroyImmediate(set->gameObject());
    }
}

TEST_F(LevelSelect, AnEmptySetStillShowsTheContainersAndStartsThePager) {
    Levels(0);
    screen = MakeScreen();
    Step();
    // With the speed cleared here, the InitSpeed found at the end can only have been set
    // afterwards, which shows that the screen starts the pager even without levels.
    pager->currentSpeed = 0.f; // the pager's own start has run
    Build();
    EXPECT_TRUE(log.Contains(LevelSelectScreen::EmptySetLog));
    EXPECT_FALSE(log.Contains(LevelSelectScreen::BuiltLog));
    EXPECT_TRUE(pagesContainer->gameObject()->activeSelf());
    EXPECT_TRUE(dotsContainer->gameObject()->activeSelf());
    EXPECT_EQ(pager->currentSpeed, PagedLevelSelect::InitSpeed);
}

TEST_F(LevelSelect, WithoutASetNameNothingIsBuilt) {
    Levels(3);
    // The set still exists and is registered; just the name that selects it is gone.
    LevelSet::CurrentSetName.clear();
    screen = MakeScreen();
    // Build cannot be used here, since it waits for an indicator that stays on when no set is
    // found. A few plain frames stand in for it.
    Step(3);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, LevelSelectScreen::NoSetError));
    EXPECT_TRUE(screen->loadingIndicator->activeSelf());
    EXPECT_EQ(pagesContainer->childCount(), 0);
}

TEST_F(LevelSelect, ALostFirstLevelObjectStillGivesItsSuccessorsAPage) {
    // Level 3 gets its pathless figure before the set wakes, so it counts as a normal level there.
    LevelSet* set = Levels(13, true, [](LevelSet& s) { s.Levels[3].LevelObject = FigurePrefab("NoPath", false); });
    // A set drops missing levels and renumbers the rest when it wakes, so clearing the object
    // earlier would leave twelve levels without a gap.
    set->Levels[0].LevelObject = nullptr; // lost after the set woke
    screen = MakeScreen();
    Build();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             std::string(LevelSelectScreen::MissingLevelWarning) + set->gameObject()->name()));
    EXPECT_EQ(Button(0), nullptr);
    ASSERT_EQ(pagesContainer->childCount(), 2);
    // Places follow the level index: levels 1 to 11 stay on the first page, which exists although
    // its first level is missing, and level 12 still goes to the second.
    EXPECT_EQ(pagesContainer->GetChild(0)->childCount(), 11);
    EXPECT_EQ(Button(12)->parent(), pagesContainer->GetChild(1));
    // A shape without its path keeps its unsaved look, named in the error.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(LevelSelectScreen::NoPathError) + "shape-2-5"));
}

TEST_F(LevelSelect, TheFollowerJumpsToTheAnchorUnlessTheirMagnitudesMatch) {
    Levels(0);
    screen = MakeScreen();
    auto* anchor = GameObject::Create("Anchor")->transform();
    auto* follower = GameObject::Create("Follower")->transform();
    screen->anchor = anchor;
    screen->follower = follower;
    // The magnitude is 5 and the follower starts at 0, so the first frame moves it.
    anchor->setPosition({3, 4, 0});
    Step();
    EXPECT_EQ(follower->position(), engine::Vector3(3, 4, 0));
    // Another place with the same magnitude of 5, so the follower stays where it was put.
    follower->setPosition({0, -5, 0});
    Step();
    EXPECT_EQ(follower->position(), engine::Vector3(0, -5, 0));
}

} // namespace
