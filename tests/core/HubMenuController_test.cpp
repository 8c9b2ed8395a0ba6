// The hub menu: its popup queue (one at a time, queue steps, skipping, clearing, bad kinds), the
// panels it toggles, edit mode, the arrival and teleport handlers, and the kit popup.
#include "core/CursorFollower.h"
#include "core/SceneTransitionHub.h"
#include "hub/interactables/VariantSelector.h"
#include "hub/player/FlightMode.h"
#include "lessons/InteractionPrompt.h"
#include "lessons/LevelContentSpawner.h"
#include "lessons/UserDataStore.h"
#include "platform/object/UnityException.h"
#include "platform/popup/UIKitPopupManager.h"
#include "tests/core/HubMenuFixture.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using lh::HubMenuController;
using lh::PopupKind;
using lh::PopupPanel;

// Drives one hub menu, built fresh for each test, through its public calls and buttons, and reads
// the outcome from static state, the log and the order of callbacks. A popup request goes through
// the menu's queue to PopupPanel::Current; when that panel closes, its callback runs and the next
// request takes its place. SetUp steps one frame so that the menu has subscribed to the static
// events before a test raises them. Those events, the scene index, the area and the learner data
// are process-wide, so TearDown puts them back before the base fixture closes down.
class HubMenu : public lh::test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        parts = lh::test::MakeHubMenu();
        menu = parts.menu;
        StepQ(); // Start wires the menu
    }
    void TearDown() override {
        // Static events outlive a test when several run in one process.
        lh::VariantSelector::EditModeChanged.Clear();
        lh::SceneTransitionHub::Reset();
        // Tests write the area and the learner straight into these statics, so a value left here
        // would decide button states in the next test.
        lh::LevelContentSpawner::CurrentArea = 0;
        lh::UserDataStore::Data.reset();
        PopupTest::TearDown();
    }
    // The callback copies its label but keeps a pointer to the fixture, so it must not run after
    // the test object is gone. Labels land in `seen` in call order, which is what the queue tests
    // compare.
    engine::Action<> Note(std::string what) {
        return [this, what] { seen.push_back(what); };
    }
    // Gives the title of the current popup, or "-" when there is none. Current is cleared as soon
    // as a popup closes, so this can read "-" a frame before the object itself is gone.
    std::string Showing() const {
        PopupPanel* current = PopupPanel::Current.get();
        return current ? current->TitleText->text() : std::string("-");
    }
    // Counts live popup objects rather than asking Current, so it also finds a panel that was
    // closed but not yet destroyed, or one made by mistake.
    size_t PopupsOnScreen() const { return GameObject::FindObjectsOfType<PopupPanel>().size(); }

    lh::test::HubMenuParts parts;
    HubMenuController* menu = nullptr;
    std::vector<std::string> seen;
};

TEST_F(HubMenu, PopupsShowOneAtATimeAndClosingOneRunsItsCallbackThenShowsTheNext) {
    menu->EnqueuePopupOfKind("A", "a", PopupKind::Message, Note("A closed"));
    menu->EnqueuePopupOfKind("B", "b", PopupKind::Section, Note("B closed"));
    menu->EnqueuePopup("C", "c", PopupKind::Selection, nullptr, Note("C closed"));
    EXPECT_EQ(Showing(), "A");
    // A left the queue when it was shown, so three requests leave two waiting.
    EXPECT_EQ(menu->QueuedPopups(), 2u);
    EXPECT_EQ(PopupPanel::Current->transform()->parent(), menu->PopupRoot->transform());

    // Subscribed after A was shown, so this handler stands behind the one that runs A's callback.
    PopupPanel::Current->Closed.Add(Note("next?"));
    PopupPanel::Current->Close(); // closed from outside
    EXPECT_EQ(Showing(), "B");
    // A's callback ran before the next popup came up (and before anything added later).
    EXPECT_EQ(seen, (std::vector<std::string>{"A closed", "next?"}));

    // A step is 0.1 s, so five make 0.5 s: past B's 0.3 s, but too short for C, which starts after
    // B, to finish as well.
    StepQ(5); // B ends its own life after 0.3 s
    EXPECT_EQ(Showing(), "C");
    EXPECT_EQ(seen.back(), "B closed");
    StepQ(5);
    EXPECT_EQ(Showing(), "-");
    EXPECT_EQ(seen, (std::vector<std::string>{"A closed", "next?", "B closed", "C closed"}));
    // A closed popup's object goes with the next frame, so the count is taken after one more step.
    StepQ();
    EXPECT_EQ(PopupsOnScreen(), 0u);
}

TEST_F(HubMenu, AQueueStepRunsItsCallbackWhenItsTurnComesAndTheNextPopupFollowsAtOnce) {
    menu->EnqueuePopupOfKind("A", "a", PopupKind::Message, Note("A"));
    menu->EnqueuePopupOfKind("ignored", "", PopupKind::QueueStep, Note("step"));
    menu->EnqueuePopupOfKind("B", "b", PopupKind::Message, Note("B"));
    // The step waits behind A like a popup would; queueing it runs nothing while A shows.
    EXPECT_EQ(seen, std::vector<std::string>{});
    // One Close call runs A's callback, then the step's, then shows B. No frame is stepped
    // between, so the whole chain must happen inside the call.
    PopupPanel::Current->Close();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "step"}));
    EXPECT_EQ(Showing(), "B");

    // A queue step with nothing showing runs at once.
    PopupPanel::Current->Close();
    menu->EnqueuePopupOfKind("", "", PopupKind::QueueStep, Note("alone"));
    EXPECT_EQ(seen.back(), "alone");
}

TEST_F(HubMenu, WhileSkippingAWholeQueueRunsItsCallbacksInOrderAndShowsNothing) {
    // With this flag up, each request is finished inside its own enqueue call, so no popup has to
    // close before the next callback runs.
    PopupPanel::SkipPopups = true;
    menu->EnqueuePopupOfKind("A", "a", PopupKind::Message, Note("A"));
    menu->EnqueuePopupOfKind("", "", PopupKind::QueueStep, Note("step"));
    // An empty callback must be tolerated, which is why four requests leave three labels.
    menu->EnqueuePopup("B", "b", PopupKind::Section, nullptr, {});
    menu->EnqueuePopupOfKind("C", "c", PopupKind::Picture, Note("C"));
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "step", "C"}));
    EXPECT_EQ(PopupsOnScreen(), 0u);
    EXPECT_EQ(menu->QueuedPopups(), 0u);
    // The flag is static and would silence popups in later tests. The checks above are EXPECTs,
    // which do not leave the function, so this line is reached even when one fails.
    PopupPanel::SkipPopups = false;
}

TEST_F(HubMenu, ClearingClosesTheShowingPopupAndRunsEveryQueuedCallbackWithoutShowingMore) {
    menu->EnqueuePopupOfKind("A", "a", PopupKind::Message, Note("A"));
    menu->EnqueuePopupOfKind("B", "b", PopupKind::Message, Note("B"));
    menu->EnqueuePopupOfKind("C", "c", PopupKind::Message, Note("C"));
    // A weak handle taken before clearing; it turns false once the object is destroyed, which
    // shows that the panel really went and was not just dropped from Current.
    engine::Ref<PopupPanel> showing = PopupPanel::Current.get();

    // The showing popup's callback comes first and the waiting ones follow in queue order, all
    // before the call returns.
    menu->ClearPopups();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Showing(), "-");
    EXPECT_EQ(menu->QueuedPopups(), 0u);
    StepQ();
    EXPECT_FALSE(showing);
    EXPECT_EQ(PopupsOnScreen(), 0u);
    // Still three after a frame: the destroyed popup did not run its callback a second time.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HubMenu, AKindOutsideTheRangeIsRejectedBeforeItIsQueuedAndTheQueueGoesOn) {
    menu->EnqueuePopupOfKind("A", "a", PopupKind::Message, Note("A"));
    // 12 is the first value past the highest kind, 11; -1 and 99 cover below the range and far
    // above it.
    for (int bad : {12, -1, 99}) {
        try {
            menu->EnqueuePopupOfKind("X", "x", static_cast<PopupKind>(bad), Note("bad"));
            ADD_FAILURE() << "kind " << bad << " was accepted";
        } catch (const engine::UnityException& e) {
            // The message has to name the rejected number, so that a log shows which kind was
            // asked for.
            EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos) << e.what();
        }
    }
    // A is showing and the bad requests threw before being stored, so nothing waits. A bad entry
    // left behind would surface only when A closed.
    EXPECT_EQ(menu->QueuedPopups(), 0u);
    menu->EnqueuePopupOfKind("B", "b", PopupKind::Message, Note("B"));
    PopupPanel::Current->Close();
    EXPECT_EQ(Showing(), "B");
    PopupPanel::Current->Close();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

// The hub hides while a content scene or the reward trip is open; its popups wait for it.
TEST_F(HubMenu, PopupsShownOrQueuedWhileTheHubIsHiddenAreHeldAndShownFromTheirStartWhenItShows) {
    GameObject* hub = menu->gameObject();
    menu->EnqueuePopupOfKind("A", "a", PopupKind::Message, Note("A closed"));
    StepQ(2); // A is 0.2 s into its 0.3 s
    hub->SetActive(false);
    // Ten steps are 1 s, more than three times A's display time, so a timer still running while
    // hidden would have closed it.
    StepQ(10);
    EXPECT_EQ(Showing(), "A") << "held, not timed out while hidden";
    menu->EnqueuePopupOfKind("B", "b", PopupKind::Message, Note("B closed"));
    EXPECT_EQ(menu->QueuedPopups(), 1u);

    hub->SetActive(true);
    // Had the timer gone on from 0.2 s, these two steps would bring it to 0.4 s and B would be
    // showing. Starting over, A stands at 0.2 s of 0.3 s.
    StepQ(2); // from its start: 0.2 s is not enough
    EXPECT_EQ(Showing(), "A");
    ASSERT_TRUE(StepUntil([&] { return Showing() == "B"; }, 10, Dt));
    ASSERT_TRUE(StepUntil([&] { return Showing() == "-"; }, 10, Dt));
    EXPECT_EQ(seen, (std::vector<std::string>{"A closed", "B closed"}));

    // Nothing showing: the first popup asked for while hidden is made, held, and runs once shown.
    hub->SetActive(false);
    // With no popup up, C becomes Current at once even though the hub is hidden, and D queues
    // behind it.
    menu->EnqueuePopupOfKind("C", "c", PopupKind::Section, Note("C closed"));
    menu->EnqueuePopupOfKind("D", "d", PopupKind::Message, Note("D closed"));
    StepQ(10);
    EXPECT_EQ(Showing(), "C");
    int opened = 0;
    // Added while C is still held, so it counts only an opening that comes later; had C opened
    // when it was made, the count would stay 0.
    PopupPanel::Current->Opened.Add([&opened] { ++opened; });
    hub->SetActive(true);
    EXPECT_EQ(opened, 1) << "a held popup opens when it is shown";
    // C and D need 0.3 s each, about six or seven steps together, so twenty leave room.
    ASSERT_TRUE(StepUntil([&] { return Showing() == "-"; }, 20, Dt));
    EXPECT_EQ(seen, (std::vector<std::string>{"A closed", "B closed", "C closed", "D closed"}));
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "inactive"));
}

TEST_F(HubMenu, ShowingTheNextWhileOneShowsLogsAndLeavesTheQueue) {
    menu->EnqueuePopupOfKind("A", "a", PopupKind::Message, {});
    menu->EnqueuePopupOfKind("B", "b", PopupKind::Message, {});
    // Asking for the next popup does not push A out: the call logs an error and B keeps its place.
    menu->ShowNextPopup();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, HubMenuController::PopupBusyMessage));
    EXPECT_EQ(menu->QueuedPopups(), 1u);
    EXPECT_EQ(Showing(), "A");
}

TEST_F(HubMenu, AKindWithoutAPrefabRunsItsCallbackAndTheQueueMovesOn) {
    // The fixture sets no prefab for this kind. No panel means no close to wait for, so the
    // callback must run during the enqueue call or the queue would stall here.
    menu->EnqueuePopupOfKind("none", "", PopupKind::Small, Note("eleven"));
    menu->EnqueuePopupOfKind("B", "b", PopupKind::Message, Note("B"));
    EXPECT_EQ(seen, std::vector<std::string>{"eleven"});
    EXPECT_EQ(Showing(), "B");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "kind 11"));
}

TEST_F(HubMenu, ARequestRecordCarriesItsIconToThePopup) {
    auto icon = std::make_shared<engine::Sprite>("badge");
    menu->EnqueuePopupRequest(lh::PopupSpec{"Section", "Welcome", PopupKind::Section, icon}, {});
    // Stops the test here if no popup came up, as the next lines read through Current.
    ASSERT_TRUE(PopupPanel::Current);
    EXPECT_EQ(PopupPanel::Current->Icon->sprite, icon);
    EXPECT_EQ(PopupPanel::Current->BodyText->text(), "Welcome");
}

TEST_F(HubMenu, ADestroyedMenuNoLongerAdvancesTheQueue) {
    EXPECT_TRUE(PopupPanel::AdvanceQueue.HasSubscribers());
    // Unsubscribing has to happen during the destroy itself, as no frame follows. A handler left
    // on these static events would call into a dead menu. `menu` dangles from here on.
    engine::Object::DestroyImmediate(menu->gameObject());
    EXPECT_FALSE(PopupPanel::AdvanceQueue.HasSubscribers());
    EXPECT_FALSE(lh::SceneTransitionHub::SceneArrived.HasSubscribers());
    EXPECT_FALSE(lh::SceneTransitionHub::PlayerTeleported.HasSubscribers());
}

TEST_F(HubMenu, EachMenuButtonTogglesItsPanelAndOpeningOneClosesTheOther) {
    menu->SettingsButton->Press();
    EXPECT_TRUE(parts.settings->IsOpen());
    menu->SettingsButton->Press();
    EXPECT_FALSE(parts.settings->IsOpen());

    menu->SettingsButton->Press();
    menu->TravelButton->Press();
    EXPECT_FALSE(parts.settings->IsOpen());
    EXPECT_TRUE(parts.travel->IsOpen());

    // A panel the scene lacks is reported, not followed.
    menu->ProgressButton->Press();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, HubMenuController::NoPanelLog));
    EXPECT_TRUE(parts.travel->IsOpen());
}

TEST_F(HubMenu, EditModeFlipsWithEachPressAndArrivalInTheRoomSceneResetsItQuietly) {
    std::vector<bool> raised;
    lh::VariantSelector::EditModeChanged.Add([&](bool on) { raised.push_back(on); });
    // The edit button shows the mode through its tint: green while on, white while off.
    auto* graphic = menu->EditModeButton->targetGraphic.get();

    menu->EditModeButton->Press();
    EXPECT_TRUE(menu->IsEditMode);
    EXPECT_EQ(graphic->color, (engine::Color{0.f, 1.f, 0.f, 1.f}));
    // Does the same as pressing the button, so both routes are covered by one sequence.
    menu->ToggleEditMode();
    EXPECT_FALSE(menu->IsEditMode);
    EXPECT_EQ(graphic->color, (engine::Color{1.f, 1.f, 1.f, 1.f}));
    menu->ToggleEditMode();
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));

    lh::SceneTransitionHub::CurrentSceneIndex = 3;
    // Three flips left edit mode on, so this arrival has something to reset. It restores the flag
    // and the tint but raises no event: `raised` stays at three entries.
    lh::SceneTransitionHub::SceneArrived.Raise();
    EXPECT_FALSE(menu->IsEditMode);
    EXPECT_EQ(graphic->color, (engine::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_TRUE(menu->EditModeButton->gameObject()->activeSelf());
}

TEST_F(HubMenu, EditModeSoundsOnAndOff) {
    MakeAudio();
    StepQ();
    // Drops plays from setup, so the count below comes from the two toggles alone.
    engine::AudioSource::ClearPlayLog();
    menu->ToggleEditMode();
    menu->ToggleEditMode();
    EXPECT_EQ(Plays("click"), 2); // ids 36 and 34 both have a clip here
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "sound"));
}

TEST_F(HubMenu, ArrivalSetsTheTravelAndEditButtonsAndATeleportTheProfileButton) {
    // Travel is off for 14 to 16 and on again at 17; editing is on for scene 3 alone among these.
    struct Case {
        int scene;
        bool travel, edit;
    } cases[] = {{3, true, true},    {5, true, false},   {14, false, false},
                 {15, false, false}, {16, false, false}, {17, true, false}};
    // The cases share one menu, so an arrival must also undo the one before: 17 has to give back
    // the travel button that 16 took.
    for (const auto& c : cases) {
        lh::SceneTransitionHub::CurrentSceneIndex = c.scene;
        lh::SceneTransitionHub::SceneArrived.Raise();
        EXPECT_EQ(menu->TravelButton->interactable(), c.travel) << c.scene;
        EXPECT_EQ(menu->EditModeButton->gameObject()->activeSelf(), c.edit) << c.scene;
    }
    lh::LevelContentSpawner::CurrentArea = 8;
    lh::SceneTransitionHub::PlayerTeleported.Raise();
    EXPECT_FALSE(menu->ProfileButton->interactable());
    lh::LevelContentSpawner::CurrentArea = 2;
    lh::SceneTransitionHub::PlayerTeleported.Raise();
    EXPECT_TRUE(menu->ProfileButton->interactable());
}

TEST_F(HubMenu, OpeningTheInfoPanelHidesTheMenuAndSwitchesFlightOffAndClosingItShowsTheMenu) {
    auto* promptGo = GameObject::Create("Prompt");
    auto* prompt = promptGo->AddComponent<lh::InteractionPrompt>();
    auto learner = std::make_shared<lh::UserData>();
    learner->Profile.Flags = {std::string(lh::InteractionPrompt::FlightUnlockFlag)};
    lh::UserDataStore::Data = learner; // flight is open to this learner
    prompt->ToggleButton = GameObject::Create("Toggle")->AddComponent<engine::Button>();
    menu->Prompt = prompt;
    auto* flight = GameObject::Create("Flight")->AddComponent<lh::FlightMode>();
    flight->Active = true;
    GameObject::Create("Stick")->AddComponent<lh::CursorFollower>();
    // In this scene the edit button is shown on arrival, so all five buttons can be expected back.
    lh::SceneTransitionHub::CurrentSceneIndex = 3;
    auto node = std::make_shared<lh::InfoPanelNode>();
    node->Content = {{"Hello.", {}}};
    auto hidden = [&] {
        std::vector<engine::Button*> buttons{menu->ProfileButton.get(), menu->LessonListButton.get(),
                                             menu->TravelButton.get(), menu->EditModeButton.get(),
                                             prompt->ToggleButton.get()};
        return buttons;
    };

    // The node is passed as a bare pointer; the shared pointer above keeps it alive while the
    // panel reads it.
    parts.info->Open(node.get());
    EXPECT_FALSE(flight->Active);
    for (engine::Button* b : hidden()) EXPECT_FALSE(b->gameObject()->activeSelf()) << b->name();
    EXPECT_TRUE(menu->SettingsButton->gameObject()->activeSelf());
    EXPECT_TRUE(menu->ProgressButton->gameObject()->activeSelf());
    EXPECT_FALSE(menu->MobileControls->gameObject()->activeSelf());

    // Read through: the panel closes itself and the menu comes back.
    ASSERT_TRUE(StepUntil([&] { return !parts.info->Root->activeSelf(); }, 20, Dt));
    for (engine::Button* b : hidden()) EXPECT_TRUE(b->gameObject()->activeSelf()) << b->name();
    // Not a mobile player: the on-screen stick stays hidden.
    EXPECT_FALSE(menu->MobileControls->gameObject()->activeSelf());
    // Closing the panel gives the buttons back but does not switch flight on again.
    EXPECT_FALSE(flight->Active);

    // A node with nothing to read opens and closes at once; the menu stays usable.
    auto empty = std::make_shared<lh::InfoPanelNode>();
    parts.info->Open(empty.get());
    for (engine::Button* b : hidden()) EXPECT_TRUE(b->gameObject()->activeSelf()) << b->name();

    // Closed by hand while reading.
    parts.info->Open(node.get());
    EXPECT_FALSE(menu->TravelButton->gameObject()->activeSelf());
    parts.info->Close();
    EXPECT_TRUE(menu->TravelButton->gameObject()->activeSelf());
}

TEST_F(HubMenu, TheKitPopupIsShownAnimatedByItsName) {
    // Nothing is registered under the name yet, so the call must end in a warning and not fail.
    menu->ShowKitPopup();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, HubMenuController::KitPopupMissingLog));

    engine::UIKitPopupManager::Register(
        std::string(HubMenuController::KitPopupName),
        std::make_shared<engine::Prefab>("Kit", [](GameObject& root) { root.AddComponent<engine::UIKitPopup>(); }));
    menu->ShowKitPopup();
    auto* shown = GameObject::FindObjectOfType<engine::UIKitPopup>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    // Shown with its animation: the last show was not instant and is still running, as no frame
    // has passed.
    EXPECT_FALSE(shown->lastShowInstant());
    EXPECT_TRUE(shown->isAnimating());
}

} // namespace
