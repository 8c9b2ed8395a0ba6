// A match exercise opened from the hub as a content scene, its catalog and bundle served by the
// local web service: enter over a hidden hub, play to the end with the virtual pointer, leave by
// the exit button to the saved pose with the record stored, or replay into a fresh instance.
#include "core/AddressablesService.h"
#include "core/AudioManager.h"
#include "core/GameSignals.h"
#include "core/JsonBody.h"
#include "core/RecordDatabase.h"
#include "core/SceneTransitionHub.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "lessons/ContentConfig.h"
#include "lessons/ContentConfigCache.h"
#include "lessons/ContentFader.h"
#include "lessons/PointsCounter.h"
#include "lessons/UserDataStore.h"
#include "platform/content/ContentBundle.h"
#include "platform/content/ContentHash.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/content/ContentSystem.h"
#include "platform/object/Resources.h"
#include "platform/runtime/Application.h"
#include "server/Service.h"
#include "tests/core/LocalServiceFixture.h"
#include "tests/core/TravelFixture.h"
#include "tests/exercises/ExerciseScene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using namespace std::chrono_literals;
using engine::Vector2;
using engine::Vector3;

constexpr const char* Key = "AnimalMatch";
const std::string BundleBody = R"({"items":["Cat","Dog"],"pieces":["CatBasket","DogKennel"]})";

bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-4f; }

class ContentRoundTrip : public TravelTest, protected WithLocalService {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        // The exit button is the tester panel's: full access on a mobile player.
        AppSettings::FullAccess = true;
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::ContentSystem::ResetForTests();
        AddressablesService::Reset();

        // The hub brings the audio manager the exercise's sound manager reads its levels from.
        auto* audioObject = engine::GameObject::Create("HubAudio", root->transform());
        audioObject->SetActive(false);
        audioObject->AddComponent<AudioManager>()->setEnabled(false);
        audioObject->SetActive(true);

        // The service serves the content folder it finds at its start.
        std::filesystem::create_directories(ContentFolder());
        StartService(
            [](server::Service& s) { ASSERT_TRUE(s.AddAccount("ann", "ann-Secret-41", false, {"course-a"})); });
        engine::Resources::Register(std::string(ContentConfigCache::ContentConfigPath),
                                    std::make_shared<ContentConfig>("Content"));
        AppSettings::ContentServerUrl = service->BaseUrl() + "content/";
        PublishContent();

        engine::ContentSceneRegistry::Register(
            Key, [this](engine::Scene&, const engine::ContentBundle& bundle) { BuildExercise(bundle); });
        GameSignals::Message->AddListener([this](std::string m) {
            if (!m.starts_with(SceneTransitionHub::ContentSceneLeftPrefix)) return;
            hubShownAtLeft = root->gameObject()->activeSelf();
            poseAtLeft = PlayerPosition();
        });

        settings = MakeSettings();
        StartUp();
    }
    void TearDown() override {
        service->Stop();
        engine::ContentSystem::ResetForTests();
        TravelTest::TearDown();
    }

    std::filesystem::path ContentFolder() const {
        return serverDir.path() / "content" / "remote" / AppSettings::GetPlatformFolder();
    }

    // The catalog, its hash file and the bundle where the content server keeps this platform's files.
    void PublishContent() {
        const std::string catalog = R"({"bundles":[{"name":"animals","file":"animals_1.bundle","hash":")" +
                                    engine::ContentHash::Of(BundleBody) + R"(","internalId":")" +
                                    AddressablesService::GetRemoteRoot() + R"(animals_1.bundle"}],
"entries":[{"keys":["AnimalMatch"],"type":"Scene","internalId":"Assets/Content/Match/AnimalMatch.scene","bundle":"animals"}]})";
        const auto folder = ContentFolder();
        std::ofstream(folder / "catalog.json", std::ios::binary) << catalog;
        std::ofstream(folder / "catalog.hash", std::ios::binary) << engine::ContentHash::Of(catalog);
        std::ofstream(folder / "animals_1.bundle", std::ios::binary) << BundleBody;
    }

    // The exercise scene as the bundle describes it, its end buttons wired as the scene wires them.
    void BuildExercise(const engine::ContentBundle& bundle) {
        ++builds;
        scene = ExerciseScene{};
        scene.withHubAudio = false;
        scene.Build(bundle.json.at("items").get<std::vector<std::string>>(),
                    bundle.json.at("pieces").get<std::vector<std::string>>(),
                    [](MatchScreen& s) { s.Config.MarkWrongAnswers = true; });
        ExerciseSessionController* result = scene.result;
        scene.exitButton->GetComponent<engine::Button>()->onClick.AddListener(
            engine::Action<>(result, &ExerciseSessionController::Exit));
        scene.replayButton->GetComponent<engine::Button>()->onClick.AddListener(
            engine::Action<>(result, &ExerciseSessionController::Replay));
    }

    // Sign-in, the stored record, then the start-up chain: the catalog from the service, the record.
    void StartUp() {
        ASSERT_TRUE(SignInAs("ann", "ann-Secret-41"));

        UserData record;
        record.Profile.Id = "ann-profile";
        record.Profile.Points = 5;
        record.Courses.emplace_back();
        record.Courses[0].CourseKey = "course-a";
        record.Courses[0].Curriculum.LastExerciseMarks = 7;
        bool stored = false;
        AppSettings::PostAccountData(JsonBody::ToUtf8Json(record), [&](const std::vector<uint8_t>&) { stored = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return stored; }));

        bool ready = false;
        settings->Initialize([&] { ready = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return ready; }));
        ASSERT_TRUE(AddressablesService::Locator);
        ASSERT_TRUE(UserDataStore::Data);
        UserDataStore::Data->SetCurrent(0); // the course the sign-in chose
        SceneTransitionHub::CurrentSceneIndex = 1;
    }

    void Enter() {
        SceneTransitionHub::EnterContentScene(Key);
        ASSERT_TRUE(StepWhileWaiting([&] { return Count(Entered()) == 1; }));
        ASSERT_TRUE(scene.screen);
    }

    // Wrong drops of the first item on the second piece, then every right drop.
    void Play(int wrongDrops) {
        Step(90); // past the intro
        for (int i = 0; i < wrongDrops; ++i) {
            ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(1));
            Step(20);
            ASSERT_TRUE(StepUntil([&] { return scene.eventSystem->enabled(); }));
        }
        ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(0));
        ExerciseScene::DragTo(1, ExerciseScene::PieceScreen(1));
        ASSERT_TRUE(scene.screen->CompletionRaised());
        // The end buttons open once the stars are revealed.
        ASSERT_TRUE(StepUntil([&] { return scene.exitButton->IsInteractable(); }, 60 * 8));
    }

    static Vector2 ExitButtonScreen() { return ExerciseScene::Centre + Vector2(-100, -300); }
    static Vector2 ReplayButtonScreen() { return ExerciseScene::Centre + Vector2(100, -300); }

    static std::string Entered() {
        return "message " + std::string(SceneTransitionHub::ContentSceneEnteredPrefix) + Key;
    }
    static std::string Left() { return "message " + std::string(SceneTransitionHub::ContentSceneLeftPrefix) + Key; }
    static std::string Restarted() {
        return "message " + std::string(AddressablesService::ContentSceneRestartPrefix) + Key;
    }
    static int Count(const std::string& line) {
        const auto& lines = EventLog::Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // Waits until the service holds a record with these points, and returns it.
    std::optional<UserData> StoredWithPoints(int points) {
        std::optional<UserData> found;
        StepWhileWaiting([&] {
            auto text = service->StoredUserRecord("ann");
            auto stored = engine::JsonUtility::FromJson<UserData>(text.value_or(""));
            if (stored && stored->Profile.Points == points) found = *stored;
            return found.has_value();
        });
        return found;
    }

    AppSettings* settings = nullptr;
    ExerciseScene scene;
    int builds = 0;
    bool hubShownAtLeft = false;
    Vector3 poseAtLeft{};
};

TEST_F(ContentRoundTrip, EnterPlayAndLeaveByTheExitButtonToTheSavedPoseWithTheRecordStored) {
    const Vector3 standing{3.f, 0.f, -4.f};
    const engine::Quaternion facing = engine::Quaternion::Euler(0.f, 90.f, 0.f);
    player->transform()->setPosition(standing);
    player->transform()->setRotation(facing);

    SceneTransitionHub::EnterContentScene(Key);
    EXPECT_TRUE(Near(SceneTransitionHub::SavedPosition, standing));
    EXPECT_EQ(SceneTransitionHub::ContentKey, Key);
    EXPECT_FALSE(root->gameObject()->activeSelf());
    EXPECT_TRUE(exitButton->gameObject()->activeSelf());
    auto* fader = engine::FindObjectOfType<ContentFader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(Count(Entered()), 0); // the message waits for the load

    ASSERT_TRUE(StepWhileWaiting([&] { return Count(Entered()) == 1; }));
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(AddressablesService::CurrentScene);
    EXPECT_EQ(AddressablesService::CurrentScene->scene().name(), Key);
    EXPECT_TRUE(fader->Loaded);
    EXPECT_EQ(engine::ContentSystem::DownloadCount(), 1);
    // The fader fills its bar and fades away, leaving the exercise free to play.
    ASSERT_TRUE(StepUntil([&] { return fader->Group->alpha() == 0.f; }, 60 * 4));
    EXPECT_EQ(fader->Fills[0]->fillAmount(), 1.f);
    EXPECT_FALSE(fader->Group->blocksRaycasts);

    Play(2);
    EXPECT_EQ(scene.marks->Marks, 2);
    EXPECT_EQ(scene.result->ResultText->text(), "Well done! You earned 10 points.");

    // Moved while the hub was hidden; the way back puts the player where it stood.
    player->transform()->setPosition({40.f, 0.f, 40.f});
    engine::Ref<MatchScreen> screen = scene.screen;
    engine::Ref<ExerciseSessionController> result = scene.result;
    engine::PointerDriver::Click(ExitButtonScreen());
    // The scene's objects go in the frame of the press.
    EXPECT_FALSE(result);
    EXPECT_FALSE(AddressablesService::CurrentScene);
    EXPECT_EQ(PointsCounter::Points(), 15);

    ASSERT_TRUE(StepWhileWaiting([&] { return Count(Left()) == 1; }));
    EXPECT_FALSE(screen) << "the content scene is gone";
    EXPECT_FALSE(engine::GameObject::Find("CatBasket"));
    EXPECT_TRUE(hubShownAtLeft);
    EXPECT_TRUE(Near(poseAtLeft, standing)) << "placed before the left message";
    EXPECT_TRUE(Near(PlayerPosition(), standing));
    EXPECT_LT(engine::Quaternion::Angle(player->transform()->rotation(), facing), 0.01f);
    EXPECT_TRUE(player->enabled());
    EXPECT_TRUE(controller->enabled());
    EXPECT_FALSE(exitButton->gameObject()->activeSelf());
    EXPECT_EQ(EventLog::Lines(), (std::vector<std::string>{Entered(), Left()}));

    auto stored = StoredWithPoints(15);
    ASSERT_TRUE(stored) << service->StoredUserRecord("ann").value_or("none");
    EXPECT_EQ(stored->Profile.Id, "ann-profile");
    EXPECT_EQ(stored->Courses[0].Curriculum.LastExerciseMarks, 2);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

TEST_F(ContentRoundTrip, ReplayReloadsAFreshInstanceWithOneRestartAndOneBookingThenTheReplayEndsWithoutPoints) {
    Enter();
    Play(1);
    engine::Ref<MatchScreen> oldScreen = scene.screen;
    engine::Ref<ExerciseSessionController> oldResult = scene.result;
    engine::Ref<ProgressIndicator> oldMarks = scene.marks;

    engine::PointerDriver::Click(ReplayButtonScreen());
    EXPECT_FALSE(oldScreen);
    EXPECT_FALSE(oldResult);
    EXPECT_FALSE(oldMarks);
    EXPECT_EQ(PointsCounter::Points(), 15);

    ASSERT_TRUE(StepWhileWaiting([&] { return builds == 2 && AddressablesService::CurrentScene.has_value(); }));
    // The new instance is the scene's: its own singletons, no marks, an intro that locks its items.
    EXPECT_EQ(ExerciseSessionController::Instance.get(), scene.result);
    EXPECT_EQ(ProgressIndicator::Instance.get(), scene.marks);
    EXPECT_EQ(FeedbackFxManager::Instance.get(), scene.fx);
    EXPECT_EQ(scene.marks->Marks, 0);
    EXPECT_EQ(scene.screen->Targets.size(), 2u);
    EXPECT_FALSE(scene.result->Ended());
    EXPECT_FALSE(root->gameObject()->activeSelf()) << "the hub stays hidden over the replay";
    EXPECT_TRUE(exitButton->gameObject()->activeSelf());
    EXPECT_EQ(engine::ContentSystem::DownloadCount(), 1); // the bundle came from the cache

    StepFor(100ms);
    EXPECT_EQ(Count(Restarted()), 1);
    EXPECT_EQ(Count(Left()), 0);
    EXPECT_EQ(builds, 2);
    auto booked = StoredWithPoints(15);
    ASSERT_TRUE(booked);
    EXPECT_EQ(booked->Courses[0].Curriculum.LastExerciseMarks, 1);

    // The replay played with three marks books no points, and leaves to the hub.
    Play(3);
    EXPECT_EQ(scene.result->ResultText->text(), "Well done! Try again for points.");
    engine::PointerDriver::Click(ExitButtonScreen());
    ASSERT_TRUE(StepWhileWaiting([&] { return Count(Left()) == 1; }));
    EXPECT_TRUE(root->gameObject()->activeSelf());
    EXPECT_EQ(PointsCounter::Points(), 15);
    // The save after leaving lands in real time: wait for the replay's marks, not a fixed time.
    std::optional<UserData> stored;
    StepWhileWaiting([&] {
        auto read = engine::JsonUtility::FromJson<UserData>(service->StoredUserRecord("ann").value_or(""));
        if (read) stored = *read;
        return stored && !stored->Courses.empty() && stored->Courses[0].Curriculum.LastExerciseMarks == 3;
    });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Profile.Points, 15);
    EXPECT_EQ(stored->Courses[0].Curriculum.LastExerciseMarks, 3);
    EXPECT_EQ(EventLog::Lines(), (std::vector<std::string>{Entered(), Restarted(), Left()}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

} // namespace
} // namespace lh::test
