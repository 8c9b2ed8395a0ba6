// The travel panel: destinations as home or away, unlocks by lesson section, the travel button's
// flips, closing with a choice, and a whole trip by vehicle between two hub scenes.
#include "tests/core/TravelFixture.h"

#include "hub/player/OrbitCamera.h"
#include "lessons/LessonController.h"
#include "lessons/SceneContentRegistry.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <memory>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Replaces the base fixture's panel with one that has three destinations, for scenes 1 to 3. A
// test calls StartAtSection once its objects are in place, then opens the panel and works the
// toggles directly, without a pointer.
class TravelPanelTest : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        // Both sprites are empty. The tests tell home from away by comparing pointers, so they
        // must be two separate objects.
        away = std::make_shared<engine::Sprite>();
        home = std::make_shared<engine::Sprite>();
        // A panel of its own, started (by StartAtSection) once its destinations are in place.
        engine::Object::DestroyImmediate(travelPanel->gameObject());
        auto* panelGo = GameObject::Create("Travel", menu->transform());
        travelPanel = panelGo->AddComponent<TravelPanel>();
        // The menu must be pointed at the new panel, as the one it was given before has just been
        // destroyed.
        menu->TravelPanel = travelPanel;
        travelPanel->Root = GameObject::Create("TravelRoot", panelGo->transform());
        // Root is inactive but the panel's own object is not, so the panel can start while its
        // destinations wait until they are shown.
        travelPanel->Root->SetActive(false);
        group = travelPanel->Root->AddComponent<engine::ToggleGroup>();
        // Needed so that the group accepts having no toggle on, the state in which the panel opens
        // with its travel button disabled.
        group->allowSwitchOff = true;
        travelPanel->Choice = group;
        travelPanel->TravelButton =
            GameObject::Create("Go", travelPanel->Root->transform())->AddComponent<engine::Button>();
        for (int scene : {1, 2, 3}) {
            auto* go = GameObject::Create("Destination" + std::to_string(scene), travelPanel->Root->transform());
            auto* toggle = go->AddComponent<engine::Toggle>();
            // Switched off before it joins the group and without a notification, so building the
            // panel neither makes a choice nor raises an event.
            toggle->SetIsOnWithoutNotify(false);
            toggle->setGroup(group);
            toggles.push_back(toggle);
            auto* destination = go->AddComponent<DestinationButton>();
            // Scenes count from 1 and the list from 0, so Destination(2) and toggles[2] both
            // belong to scene 3.
            destination->Scene = scene;
            destination->Icon = go->AddComponent<engine::Image>();
            // Starts below 1 so that the unlock test can see the icon become opaque.
            destination->Icon->color.a = 0.4f;
            destination->Label = GameObject::Create("Label", go->transform())->AddComponent<engine::TextLabel>();
            destination->Highlight = GameObject::Create("Glow", go->transform())->AddComponent<engine::Image>();
            destination->Clickable = go->AddComponent<engine::CanvasGroup>();
            destination->Clickable->setEnabled(scene == 1); // the first needs no unlock
            destination->AwaySprite = away;
            destination->HomeSprite = home;
            travelPanel->Destinations.emplace_back(destination);
        }
    }
    // The panel's Start with the learner at `section`, with or without a lesson controller.
    void StartAtSection(int section, bool controller = true) {
        // The section and the lesson controller must both be there before Step, since the panel's
        // Start runs in it.
        UserDataStore::Data->Current()->Position.Section = section;
        if (controller) GameObject::Create("Lessons")->AddComponent<LessonController>();
        Step();
    }
    DestinationButton* Destination(size_t i) const { return travelPanel->Destinations[i].get(); }

    std::shared_ptr<engine::Sprite> away, home;
    engine::ToggleGroup* group = nullptr;
    std::vector<engine::Toggle*> toggles;
};

TEST_F(TravelPanelTest, TheDestinationOfTheCurrentSceneShowsHomeAndTravelsToSceneZero) {
    StartAtSection(0);
    // Set after Start and before Open, with no step afterwards, so opening itself must work out
    // which destination is home. Scene 2 belongs to Destination(1): its Target turns to 0, while
    // Destination(0) keeps its own scene 1.
    SceneTransitionHub::CurrentSceneIndex = 2;
    travelPanel->Open();
    EXPECT_TRUE(player->InputLocked);
    EXPECT_FALSE(travelPanel->TravelButton->interactable());
    EXPECT_EQ(Destination(1)->Target, 0);
    EXPECT_EQ(Destination(1)->Icon->sprite, home);
    EXPECT_EQ(Destination(1)->Label->text(), SceneContentRegistry::GetSceneDisplayName(0));
    EXPECT_EQ(Destination(0)->Target, 1);
    EXPECT_EQ(Destination(0)->Icon->sprite, away);
    EXPECT_EQ(Destination(2)->Label->text(), SceneContentRegistry::GetSceneDisplayName(3));
}

TEST_F(TravelPanelTest, DestinationsUnlockBySection) {
    // The first destination is open in each case. Scene 2 opens from section 3 and scene 3 from
    // section 4, and both stay open later, as section 7 shows. Without a lesson controller even
    // section 7 opens neither.
    struct Case {
        int section;
        bool controller;
        std::vector<bool> clickable;
    } cases[] = {{2, true, {true, false, false}},
                 {3, true, {true, true, false}},
                 {4, true, {true, true, true}},
                 {7, true, {true, true, true}},
                 {7, false, {true, false, false}}};
    for (const Case& c : cases) {
        // Unlocks from the case before would otherwise carry over. The first destination is left
        // alone because it starts enabled.
        for (size_t i = 1; i < 3; ++i) Destination(i)->Clickable->setEnabled(false);
        // Destroyed at once and not at the end of a frame, so that no earlier controller is found
        // by the refresh below. The last case depends on there being none.
        if (LessonController* lessons = LessonController::Instance.get())
            engine::Object::DestroyImmediate(lessons->gameObject());
        UserDataStore::Data->Current()->Position.Section = c.section;
        if (c.controller) GameObject::Create("Lessons")->AddComponent<LessonController>();
        travelPanel->RefreshUnlocks();
        std::vector<bool> clickable;
        for (size_t i = 0; i < 3; ++i) clickable.push_back(Destination(i)->Clickable->enabled());
        EXPECT_EQ(clickable, c.clickable) << "section " << c.section << (c.controller ? "" : " without lessons");
    }
    // The loop resets Clickable but not the colour, so the opaque icon comes from the earlier
    // cases that unlocked scene 3, not from the last one.
    EXPECT_EQ(Destination(2)->Icon->color.a, 1.f);
}

TEST_F(TravelPanelTest, ChoosingFlipsTheTravelButtonAndClosingWithAChoiceNotifiesIt) {
    StartAtSection(4);
    std::vector<int> selected;
    for (size_t i = 0; i < 3; ++i) Destination(i)->Selected.Add([&selected](int s) { selected.push_back(s); });
    travelPanel->Open();
    Step(); // the destinations start once shown
    toggles[0]->setIsOn(true);
    EXPECT_TRUE(travelPanel->TravelButton->interactable());
    EXPECT_TRUE(Destination(0)->Highlight->enabled());
    toggles[2]->setIsOn(true); // off, then on: flipped twice
    EXPECT_TRUE(travelPanel->TravelButton->interactable());
    EXPECT_EQ(travelPanel->SelectedScene, 3);
    // Selected is raised when a toggle goes off as well as on. Choosing scene 1 gives 1; choosing
    // scene 3 makes the group switch the first off, giving 1 again, and then gives 3. The travel
    // button flips each time: on, off, on.
    EXPECT_EQ(selected, (std::vector<int>{1, 1, 3}));

    travelPanel->Close();
    // Closing with scene 3 still chosen raises its event once more, hence the second 3, and takes
    // the highlight away.
    EXPECT_EQ(selected, (std::vector<int>{1, 1, 3, 3}));
    EXPECT_FALSE(Destination(2)->Highlight->enabled());
    EXPECT_FALSE(travelPanel->IsOpen());
    EXPECT_FALSE(player->InputLocked);
}

TEST_F(TravelPanelTest, ATripByVehicleDepartsLoadsAndArrivesInOrder) {
    // The harbour: its cutscene and its door back to the town.
    engine::SceneRegistry::Register(
        "HubHarbour",
        [](engine::Scene&) {
            // This builder runs when the scene loads, so the harbour's objects do not exist before
            // the trip and have to be looked up after it.
            auto* cutscene = GameObject::Create("HarbourCutscene")->AddComponent<TravelCutscene>();
            cutscene->Viewpoint = GameObject::Create("HarbourView")->transform();
            cutscene->Viewpoint->setPosition({20, 6, 0});
            cutscene->Vehicle = GameObject::Create("HarbourBoat");
            cutscene->Duration = 0.5f;
            cutscene->DepartureHeight = 5.f;
            cutscene->ArrivalCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
            auto* door = GameObject::Create("DoorToTown")->AddComponent<SpawnPoint>();
            // The door belongs to scene 2 and links to scene 0, where the trip starts. Its spawn
            // position is where the player is expected after loading.
            door->HomeScene = 2;
            door->LinkedScene = 0;
            door->SpawnPosition = {7, 0, 7};
        },
        2);
    AddLoadingScreen(0.1f, 0.1f);
    // The rig goes under root because it has to outlive the change of scene: it is checked again
    // in the harbour.
    auto* rigGo = GameObject::Create("Rig", root->transform());
    rigGo->AddComponent<engine::Camera>();
    auto* rig = rigGo->AddComponent<OrbitCamera>();
    auto* town = GameObject::Create("TownCutscene")->AddComponent<TravelCutscene>();
    town->Viewpoint = GameObject::Create("TownView")->transform();
    town->Viewpoint->setPosition({-5, 4, 0});
    town->Vehicle = GameObject::Create("TownBoat");
    town->Duration = 0.5f;
    // With a linear curve the boat rises 5 units in 0.5 seconds, or 10 a second. The tolerance of
    // 0.3 used below therefore allows a last frame up to 0.03 seconds short of the end.
    town->DepartureHeight = 5.f;
    town->DepartureCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    StartAtSection(4);
    RecordTravelEvents();

    // Taken before the panel opens, so the comparison at the end shows that the trip left no extra
    // handler behind.
    const size_t arrivalHandlers = SceneTransitionHub::SceneArrived.Count();
    travelPanel->Open();
    Step();
    // toggles[1] is scene 2, the index the harbour was registered under. Section 4 has unlocked
    // it, as it needs section 3.
    toggles[1]->setIsOn(true);
    travelPanel->TravelButton->Press();
    EXPECT_TRUE(travelPanel->ArrivingByVehicle);
    EXPECT_FALSE(travelPanel->IsOpen());
    // Checked straight after the press with no step between, so the camera must be at the town's
    // viewpoint as soon as the departure begins.
    EXPECT_EQ(rig->transform()->position(), town->Viewpoint->position());
    ASSERT_TRUE(StepUntil([] { return SceneTransitionHub::IsLoading; }, 200));
    // Lifted: the last step is the last frame within the duration.
    EXPECT_NEAR(town->Vehicle->transform()->localPosition().y, 5.f, 0.3f);

    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }, 400));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HubHarbour");
    EXPECT_EQ(PlayerPosition(), (Vector3{7, 0, 7}));
    auto* harbour = engine::FindObjectOfType<TravelCutscene>();
    ASSERT_NE(harbour, nullptr);
    // Arrived: the rig at the harbour's viewpoint, the boat up, the arrival not yet begun.
    EXPECT_EQ(rig->transform()->position(), harbour->Viewpoint->position());
    // The arrival starts from DepartureHeight, 5, and comes down to 0 while its curve runs from 0
    // to 1.
    EXPECT_EQ(harbour->Vehicle->transform()->localPosition(), (Vector3{0, 5, 0}));
    EXPECT_TRUE(travelPanel->ArrivingByVehicle);
    EXPECT_FALSE(rig->enabled());

    // The loading screen's fade-out starts the arrival; it ends the trip.
    ASSERT_TRUE(StepUntil([&] { return !travelPanel->ArrivingByVehicle; }, 400));
    EXPECT_NEAR(harbour->Vehicle->transform()->localPosition().y, 0.f, 0.3f);
    EXPECT_TRUE(rig->enabled());
    EXPECT_EQ(SceneTransitionHub::SceneArrived.Count(), arrivalHandlers); // the panel took its handler off
    // The whole log is compared, so an extra, missing or misplaced event fails: the departure with
    // its scene index, then the loaded message with the scene's name, then the arrival.
    EXPECT_EQ(EventLog::Lines(), (std::vector<std::string>{"started 2", "message SceneLoaded:HubHarbour", "arrived"}));
}

} // namespace
} // namespace lh::test
