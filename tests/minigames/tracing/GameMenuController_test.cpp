// The puzzle's button handler and the page dots: level selection by lock, the dot that shows its
// page, the hint button's three outcomes, the refill wiring, the pen swatch, clearing progress.
#include "minigames/tracing/GameMenuController.h"

#include "minigames/tracing/HintCounter.h"
#include "minigames/tracing/LevelSlot.h"
#include "minigames/tracing/PageDot.h"
#include "minigames/tracing/PagedLevelSelect.h"
#include "minigames/tracing/PathGameController.h"
#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/TraceGroup.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Tags.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/minigames/tracing/AnimatorHelpers.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using lh::AnimatedPanel;
using lh::GameMenuController;
using lh::LevelEntry;
using lh::PageDot;

// Calls the puzzle menu's button handlers directly and checks what they change in the game
// controller, the animated panels, the hint counter and the current level index. SetUp builds the
// menu panel before the menu, which has to find it without being told, and registers a game
// controller that stays inactive. Tests then set the controller's current group or input flag and
// call one handler. The last tests make page dots, whose click travels from the button through the
// menu instance to the pager.
class Menu : public lh::test::TracingTest {
protected:
    // The order matters: panel and offer button come first, then the controller instance, then the
    // menu that works with them. The hint counter stays inactive, so its start code does not load
    // a stored count and each test assigns Count itself.
    void SetUp() override {
        TracingTest::SetUp();
        auto* panelObject = GameObject::CreateUI(std::string(AnimatedPanel::MenuPanelName));
        lh::test::AnimatorWith(panelObject,
                               {std::string(AnimatedPanel::OpenTrigger), std::string(AnimatedPanel::CloseTrigger)});
        menuPanel = panelObject->AddComponent<AnimatedPanel>();
        offer = GameObject::CreateUI(std::string(GameMenuController::OfferButtonName), panelObject->transform())
                    ->AddComponent<engine::Button>();
        auto* controllerObject = GameObject::Create("Puzzle");
        controllerObject->SetActive(false); // only its switches and current group are used
        controller = controllerObject->AddComponent<lh::PathGameController>();
        // Assigned by hand because the inactive object does not run its own start-up callbacks.
        lh::PathGameController::Instance = controller;
        menu = GameObject::Create("Menu")->AddComponent<GameMenuController>();
        auto* counterObject = GameObject::Create("Hints");
        counterObject->SetActive(false);
        counter = counterObject->AddComponent<lh::HintCounter>();
    }
    // Makes levels L0 to L2, so 0 to 2 are the valid indices; the tests set the locks afterwards,
    // on the returned set.
    lh::LevelSet* ThreeLevels(bool unlockAll) {
        return MakeSet(std::string(lh::LevelSet::TracingSetName), [&](lh::LevelSet& set) {
            for (int i = 0; i < 3; ++i) set.Levels.push_back(Entry(LevelPrefab("L" + std::to_string(i))));
            set.UnlockAll = unlockAll;
        });
    }
    static lh::LevelSlot* Slot(int index) {
        auto* slot = GameObject::Create("Slot")->AddComponent<lh::LevelSlot>();
        slot->index = index;
        return slot;
    }

    AnimatedPanel* menuPanel = nullptr;
    engine::Button* offer = nullptr;
    lh::PathGameController* controller = nullptr;
    GameMenuController* menu = nullptr;
    lh::HintCounter* counter = nullptr;
};

TEST_F(Menu, FindsItsPanelAndTheFirstInstanceStays) {
    EXPECT_EQ(menu->menuPanel.get(), menuPanel);
    // A second menu neither replaces the registered instance nor gets destroyed.
    auto* second = GameObject::Create("Menu2")->AddComponent<GameMenuController>();
    EXPECT_EQ(GameMenuController::Instance.get(), menu);
    EXPECT_TRUE(engine::IsAlive(second));
}

TEST_F(Menu, ALockedLevelIsSelectedOnlyWhenTheSetUnlocksAll) {
    for (bool unlockAll : {false, true}) {
        SCOPED_TRACE(unlockAll);
        lh::LevelSet* set = ThreeLevels(unlockAll);
        set->Levels[2].Locked = true;
        // CurrentIndex is static and keeps its value between passes, so it is reset; otherwise the
        // 1 left by the first pass would hide whether the locked level was refused.
        LevelEntry::CurrentIndex = 0;
        menu->SelectLevel(Slot(2));
        EXPECT_EQ(LevelEntry::CurrentIndex, unlockAll ? 2 : 0);
        // An unlocked level is selectable in both passes, which shows that UnlockAll only matters
        // for locked ones.
        set->Levels[1].Locked = false;
        menu->SelectLevel(Slot(1));
        EXPECT_EQ(LevelEntry::CurrentIndex, 1);
        // Outside the set, or a button without a number: nothing.
        for (int index : {-1, 3}) {
            menu->SelectLevel(Slot(index));
            EXPECT_EQ(LevelEntry::CurrentIndex, 1);
        }
        menu->SelectLevel(nullptr);
        // Destroyed at once, so the next pass does not find this set beside its own.
        engine::Object::DestroyImmediate(set->gameObject());
    }
}

TEST_F(Menu, AHintWithNoneLeftPausesAndOpensTheMenu) {
    // With a count of 0 the hint button switches input off and opens the menu panel, where the
    // offer button sits.
    counter->Count = 0;
    menu->UseHint(counter);
    EXPECT_FALSE(controller->inputEnabled);
    EXPECT_TRUE(menuPanel->open);

    // With input off the button does nothing at all.
    menuPanel->Hide(false);
    // Count is still 0, so only the input flag can keep the panel from opening again.
    menu->UseHint(counter);
    EXPECT_FALSE(menuPanel->open);
}

TEST_F(Menu, AHintIsSpentOnlyOnAPendingShape) {
    // The group is created bare, without any shape under it, so there is nothing a hint could
    // point at even while Done is false.
    auto* group = GameObject::Create("Figure")->AddComponent<lh::TraceGroup>();
    counter->Count = 2;
    struct Case {
        const char* name;
        lh::TraceGroup* group;
        bool done;
    } cases[] = {{"no figure", nullptr, false}, {"nothing pending", group, false}, {"figure done", group, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->currentGroup = c.group;
        if (c.group) c.group->Done = c.done;
        menu->UseHint(counter);
        // The count must stay at 2 in each case, and input stays on because hints are left and the
        // menu has no reason to open.
        EXPECT_EQ(counter->Count, 2);
        EXPECT_TRUE(controller->inputEnabled);
    }
}

TEST_F(Menu, TwoRequestsAndOneRefillGiveOneRefill) {
    counter->Count = 0;
    // Opened first so that the closing checked below is a real change.
    menu->OpenMenu();
    ASSERT_TRUE(menuPanel->open);
    int sceneWired = 0;
    // Stands for a listener wired in the scene. It must survive whatever the requests do to the
    // event's listeners, and run once for the one Invoke.
    menu->HintRefillEvent.AddPersistentListener([&] { ++sceneWired; });
    menu->RequestMoreHints(counter);
    EXPECT_TRUE(controller->inputEnabled);
    EXPECT_FALSE(menuPanel->open);
    // The offer is disabled while a refill is awaited and enabled again when the event arrives.
    EXPECT_FALSE(offer->interactable());
    // The second request comes before any refill and must not add a second effect to the same
    // event.
    menu->RequestMoreHints(counter);
    // A count of 1 shows that a refill sets the full count and does not add to it: adding would
    // give FullCount + 1.
    counter->Count = 1;
    menu->HintRefillEvent.Invoke();
    EXPECT_EQ(counter->Count, lh::HintCounter::FullCount);
    EXPECT_TRUE(offer->interactable());
    EXPECT_EQ(sceneWired, 1);
}

TEST_F(Menu, RestartIsImmediateForAFinishedFigureAndAskedOtherwise) {
    // The restart panel is found by its name, so it is created under that name before the first
    // Restart call.
    auto* panelObject = GameObject::CreateUI(std::string(AnimatedPanel::RestartPanelName));
    lh::test::AnimatorWith(panelObject,
                           {std::string(AnimatedPanel::OpenTrigger), std::string(AnimatedPanel::CloseTrigger)});
    auto* restartPanel = panelObject->AddComponent<AnimatedPanel>();
    auto* group = GameObject::Create("Figure")->AddComponent<lh::TraceGroup>();
    auto* win = GameObject::Create("Win");
    controller->winObject = win->transform();
    // Restart asks only when there is a figure and it is unfinished, since only then would
    // progress be lost. A finished figure or none at all restarts straight away.
    struct Case {
        const char* name;
        lh::TraceGroup* group;
        bool done, asks;
    } cases[] = {
        {"figure done", group, true, false}, {"no figure", nullptr, false, false}, {"figure open", group, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts with the win shown, input on and the panel flag down, because the pass
        // before may have changed all three.
        win->SetActive(true);
        controller->EnableInput();
        restartPanel->open = false;
        controller->currentGroup = c.group;
        group->Done = c.done;
        menu->Restart();
        // A restart hides the win and opens the figure again; asking changes nothing yet.
        EXPECT_EQ(win->activeSelf(), c.asks);
        EXPECT_EQ(restartPanel->open, c.asks);
        EXPECT_EQ(controller->inputEnabled, !c.asks);
        // For the finished figure Done must go from true to false, which is the reopening; for the
        // open figure it stays at the false it had.
        if (c.group) { EXPECT_EQ(group->Done, c.asks ? c.done : false); }
    }
    // The confirmation restarts; input stays off until the panel is closed.
    menu->ConfirmRestart();
    // The last case only asked, so it left the win shown and input off. The hidden win is
    // therefore the work of ConfirmRestart, while the input flag is simply left alone.
    EXPECT_FALSE(win->activeSelf());
    EXPECT_FALSE(controller->inputEnabled);
}

TEST_F(Menu, SelectingAPenMovesTheSelectionAndTheSwatch) {
    // Builds a pen with what a selection touches: an animator whose controller declares the
    // selected flag, and a gradient. The gradient has a single key, so its first colour is the one
    // the swatch must take.
    auto makePen = [](const engine::Color& first) {
        auto* go = GameObject::Create("Pen");
        auto animatorController = std::make_shared<engine::AnimatorController>("Pen");
        animatorController->AddParameter(std::string(lh::PenButton::SelectedParameter),
                                         engine::AnimatorControllerParameterType::Bool);
        animatorController->AddState("Idle", 1.f, true);
        go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(animatorController);
        auto* pen = go->AddComponent<lh::PenButton>();
        engine::GradientColorKey key;
        key.color = first;
        pen->gradient.setColorKeys({key});
        return pen;
    };
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    lh::PenButton* first = makePen(red);
    lh::PenButton* second = makePen(blue);
    auto* swatch = GameObject::CreateUI("Counter")->AddComponent<engine::Text>();
    // The swatch is the level counter's text: choosing a pen recolours that text.
    controller->levelCounterText = swatch;
    auto selected = [](lh::PenButton* pen) {
        return pen->GetComponent<engine::Animator>()->GetBool(lh::PenButton::SelectedParameter);
    };
    // Cleared so that the empty log checked later speaks only for the selections made here.
    engine::AudioSource::ClearPlayLog();

    menu->SelectPen(first); // none selected before
    EXPECT_EQ(controller->selectedPen.get(), first);
    EXPECT_EQ(swatch->color, red);
    EXPECT_TRUE(selected(first));

    // Moving the selection has to reset the old pen's flag too, or two pens would look selected.
    menu->SelectPen(second);
    EXPECT_EQ(controller->selectedPen.get(), second);
    EXPECT_EQ(swatch->color, blue);
    EXPECT_FALSE(selected(first));
    EXPECT_TRUE(selected(second));
    // The menu's pen is silent: the board's own selection plays the sound.
    EXPECT_TRUE(engine::AudioSource::PlayLog().empty());

    // A null pen is ignored and the previous selection stays.
    menu->SelectPen(nullptr);
    EXPECT_EQ(controller->selectedPen.get(), second);
}

TEST_F(Menu, ClearingProgressKeepsOtherPreferences) {
    // A key that is not part of the progress: it would vanish if clearing wiped the whole
    // preference store.
    engine::PlayerPrefs::SetString("LoginToken", "kept");
    engine::PlayerPrefs::SetInt(lh::ProgressStore::GetDrawOptionKey(), 0);
    menu->ClearAllProgress();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(lh::ProgressStore::GetDrawOptionKey()));
    EXPECT_EQ(engine::PlayerPrefs::GetString("LoginToken"), "kept");
}

// Every call returns a new prefab. It carries a Button because the click test presses the dot
// through that component.
std::shared_ptr<engine::Prefab> DotPrefab() {
    return std::make_shared<engine::Prefab>("Dot", [](GameObject& root) {
        auto* rt = root.AddComponent<engine::RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        root.AddComponent<engine::Button>();
    });
}

TEST_F(Menu, DotsAreNamedAndMissingArgumentsMakeNone) {
    auto* row = GameObject::CreateUI("Dots");
    auto* page = GameObject::CreateUI("Page");
    // The page index is 11 for both dots, while the first dot is created with 0, so the names
    // below can only come from the index passed to Create. That index is shown plus one and padded
    // to two digits: 0 gives Dot01, 11 gives Dot12.
    page->AddComponent<lh::LevelPage>()->index = 11;
    PageDot::Create(0, page, DotPrefab(), row->transform());
    PageDot::Create(11, page, DotPrefab(), row->transform());
    ASSERT_EQ(row->transform()->childCount(), 2);
    EXPECT_EQ(row->transform()->GetChild(0)->gameObject()->name(), "Dot01");
    EXPECT_EQ(row->transform()->GetChild(1)->gameObject()->name(), "Dot12");
    EXPECT_EQ(row->transform()->GetChild(1)->GetComponent<PageDot>()->page->index, 11);
    // Each of the three calls lacks one argument: the page, the prefab or the parent.
    PageDot::Create(1, nullptr, DotPrefab(), row->transform());
    PageDot::Create(1, page, nullptr, row->transform());
    PageDot::Create(1, page, DotPrefab(), nullptr);
    EXPECT_EQ(row->transform()->childCount(), 2);
    // A dot made without a parent would not appear in the row's child count, so the whole scene is
    // searched as well.
    EXPECT_EQ(GameObject::FindObjectsOfType<PageDot>().size(), 2u);
}

TEST_F(Menu, ADotClickShowsItsPage) {
    // The tag has to be defined before a page can be given it.
    engine::Tags::Define(std::string(lh::PagedLevelSelect::PageTag));
    auto* pagerObject = GameObject::CreateUI("Pager");
    // The pager stays inactive until its tagged pages and ScrollRect are in place, so its start-up
    // does not meet a half-built hierarchy.
    pagerObject->SetActive(false);
    auto* content = GameObject::CreateUI("Content", pagerObject->transform());
    std::vector<GameObject*> pages;
    for (int i = 0; i < 3; ++i) {
        auto* page = GameObject::CreateUI("Page" + std::to_string(i), content->transform());
        page->setTag(std::string(lh::PagedLevelSelect::PageTag));
        page->AddComponent<lh::LevelPage>()->index = i;
        pages.push_back(page);
    }
    pagerObject->AddComponent<engine::ScrollRect>();
    auto* pager = pagerObject->AddComponent<lh::PagedLevelSelect>();
    pagerObject->SetActive(true);
    pager->Init();
    auto* row = GameObject::CreateUI("Dots");
    // The dot is made while the menu from SetUp is still the instance; the menu that handles the
    // click is created only afterwards.
    PageDot::Create(2, pages[2], DotPrefab(), row->transform());
    // The click reads the menu instance when it happens.
    GameMenuController::Instance = nullptr;
    // With Instance cleared, the new menu registers itself, as a first one would.
    auto* later = GameObject::Create("LaterMenu")->AddComponent<GameMenuController>();
    ASSERT_EQ(GameMenuController::Instance.get(), later);
    // The press runs from the dot's button to the current menu instance and on to the pager, which
    // must end on page 2.
    row->transform()->GetChild(0)->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(pager->currentPage, 2);
}

} // namespace
