// The section reward trip (once per completed section, however often the hub becomes ready) and
// the door into a built-in scene.
#include "core/BuiltInSceneDoor.h"
#include "core/SpawnSpotSelector.h"
#include "lessons/LessonController.h"
#include "platform/text/StringUtil.h"
#include "tests/core/TravelFixture.h"

namespace {

using lh::SceneTransitionHub;
using lh::SpawnSpotSelector;

// Drives hub travel frame by frame to check which scene loads follow a completed section, and how
// a door answers to its flag. The fixture adds a workshop scene under number 14 and a lesson
// controller with three sections, of which only the second carries a reward prefab. A test
// completes a section by raising the controller's signal itself, then reads the trips from the
// numbers that SceneLoadStarted hands out.
class RewardTrip : public lh::test::TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        SpawnSpotSelector::Reset();
        engine::SceneRegistry::Register(
            "HubWorkshop", [](engine::Scene&) { engine::GameObject::Create("Workshop"); }, 14);
        lessons = engine::GameObject::Create("Lessons")->AddComponent<lh::LessonController>();
        for (int i = 0; i < 3; ++i) lessons->Sections.push_back(std::make_shared<lh::LessonSection>("Section"));
        lessons->Sections[1]->RewardPrefab = std::make_shared<engine::Prefab>("Reward", [](engine::GameObject&) {});
        // Travel changes scenes, and an object tied to the scene left would go with it and leave
        // the raw pointer `lessons` dangling.
        engine::Object::DontDestroyOnLoad(lessons->gameObject());
    }
    lh::LessonController* lessons = nullptr;
};

TEST_F(RewardTrip, SecondSectionTravelsOnceAndComesBackWithThePopup) {
    // Installing twice and raising HubReady twice must still leave one reaction per section; a
    // doubled one would show as a second 14 in `trips`.
    SpawnSpotSelector::Install();
    SpawnSpotSelector::Install();
    SceneTransitionHub::HubReady.Raise();
    SceneTransitionHub::HubReady.Raise();
    std::vector<int> trips;
    SceneTransitionHub::SceneLoadStarted.Add([&trips](int i) { trips.push_back(i); });

    // Section 0 has no reward prefab, so ten seconds of frames start no load.
    lessons->SectionCompleted.Raise(lessons->Sections[0].get());
    Step(20, 0.5f);
    EXPECT_TRUE(trips.empty());

    player->transform()->setPosition({4.f, 0.f, 4.f});
    lessons->SectionCompleted.Raise(lessons->Sections[1].get());
    // The way back is noted at the moment of completion, before a frame is stepped.
    EXPECT_EQ(SpawnSpotSelector::ReturnScene, 0);
    EXPECT_EQ(SpawnSpotSelector::ReturnPosition, engine::Vector3(4.f, 0.f, 4.f));
    Step(11, 0.5f); // 5.5 s
    EXPECT_TRUE(trips.empty());
    ASSERT_TRUE(StepUntil([] { return engine::GameObject::Find("Reward(Clone)") != nullptr; }, 40, 0.5f));
    EXPECT_EQ(trips, std::vector<int>{14});
    EXPECT_FALSE(root->gameObject()->activeSelf());

    // The test asks for nothing here: the trip back to scene 0 starts by itself.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "HubTown"; }, 400, 0.5f));
    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }, 20, 0.5f));
    EXPECT_EQ(trips, (std::vector<int>{14, 0}));
    // The fixture menu has no popup prefabs: the section popup (kind 2) is asked for and reported.
    EXPECT_TRUE(log.Contains(engine::StringUtil::Format(lh::HubMenuController::PopupNotMadeLog, 2)));
    EXPECT_EQ(player->transform()->position(), engine::Vector3(4.f, 0.f, 4.f));
    EXPECT_TRUE(root->gameObject()->activeSelf());
}

TEST_F(RewardTrip, BuiltInSceneDoorNeedsItsFlagAndEntersItsScene) {
    auto* door = engine::GameObject::Create("Door")->AddComponent<lh::BuiltInSceneDoor>();
    door->SceneNumber = static_cast<int32_t>(lh::BuiltInSceneId::PaintStudio);
    door->UnlockFlag = "studio";
    EXPECT_FALSE(door->CanInteract());
    lh::UserDataStore::Data->Profile.Flags.push_back("studio");
    EXPECT_TRUE(door->CanInteract());
    door->setEnabled(false);
    EXPECT_FALSE(door->CanInteract());

    // The scene name and the hidden hub are checked without a frame in between, so both must
    // change within the call.
    door->Interact();
    EXPECT_EQ(SceneTransitionHub::BuiltInSceneName, "PaintStudio");
    EXPECT_FALSE(root->gameObject()->activeSelf());
}

} // namespace
