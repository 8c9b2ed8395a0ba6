// The sample content end to end: its data files are consistent, and the sample script carries a
// learner along the main road against the real local web service.
#include <chrono>

#include "app/LearnerScript.h"
#include "app/LocalService.h"
#include "app/Player.h"
#include "app/SampleContent.h"
#include "app/SampleScenes.h"
#include "app/ScriptDriver.h"
#include "app/Trace.h"
#include "app/TraceObserver.h"
#include "core/CompanionSpawner.h"
#include "core/GameSignals.h"
#include "core/SceneTransitionHub.h"
#include "core/StartupHooks.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "lessons/LessonController.h"
#include "lessons/LessonSection.h"
#include "lessons/UserData.h"
#include "platform/content/ContentHash.h"
#include "platform/input/InputDevice.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/Files.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/StringUtil.h"
#include "tests/core/CoreTest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace lh::test {
namespace {

// Checks the sample content first as plain files and then by playing it. The file check compares
// the catalog and its bundles with the hashes written down for them. The road tests share a
// fixture that points the application's data path at the sample directory and starts from an
// empty, quiet trace. The main-road test starts a local service, puts its addresses in the
// environment before the boot, and steps frames while a scripted learner plays. The result is then
// read from the messages raised, the trace, and the user record the service has stored.
const std::string ContentDir = LH_SAMPLE_CONTENT_DIR;
// Built from ContentDir, so it has to stay below it: objects at namespace scope in one file are
// initialised in the order they are defined.
const std::string CatalogDir = ContentDir + "/server/remote/windows/";

// A file that cannot be read comes back as empty text, so a caller that depends on the content has
// to check for that itself, as the catalog test does before hashing.
std::string Read(const std::string& path) { return engine::File::ReadAllText(path).value_or(""); }

// The catalog's own hash covers the bundle hashes written inside it. After a bundle changes, its
// entry in the catalog has to be updated first and catalog.hash last.
TEST(SampleData, TheCatalogMatchesItsHashAndNamesTheBundleByItsHash) {
    const std::string catalog = Read(CatalogDir + "catalog.json");
    ASSERT_FALSE(catalog.empty());
    // Trimming lets the hash file end in a newline.
    EXPECT_EQ(engine::StringUtil::Trim(Read(CatalogDir + "catalog.hash")), engine::ContentHash::Of(catalog));
    for (const char* bundle :
         {"match_fruit.bundle", "match_animals.bundle", "connect_dots.bundle", "pair_memory.bundle",
          "paint_picture.bundle", "path_board.bundle", "info_tour.bundle", "paddle_court.bundle"}) {
        const std::string bundleHash = engine::ContentHash::Of(Read(CatalogDir + bundle));
        // The search is for the exact text, with one space after the colon, so reformatting the
        // catalog fails here even when the hashes are right.
        EXPECT_NE(catalog.find("\"hash\": \"" + bundleHash + "\""), std::string::npos)
            << "re-hash " << bundle << ": " << bundleHash;
    }
}

class SampleRoad : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::InputDevice::Reset();
        Trace::Clear();
        Trace::SetQuiet(true);
        engine::Application::SetDataPath(ContentDir);
    }
    // The environment belongs to the process and outlives the test. Left set, the variables would
    // send a later test to a service that has already gone.
    void TearDown() override {
        unsetenv("LESSONHUB_WEB_BASE_URL");
        unsetenv("LESSONHUB_CONTENT_URL");
        CoreTest::TearDown();
    }
    using Trace = app::Trace;
};

// Loads the catalogue without booting the runtime or starting a service. The node names are
// compared in the order they are enumerated, so moving a step within the lesson fails this as well
// as losing one.
TEST_F(SampleRoad, EveryLessonFileOfTheCatalogueLoadsWithItsTargets) {
    app::RegisterSampleContent();
    auto sections = app::SampleScenes::LoadCatalogue();
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0]->Lessons.size(), 2u);
    std::vector<std::string> kinds;
    for (LessonNode* node : sections[0]->Lessons[0]->EnumerateNodes()) kinds.push_back(node->name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Welcome", "Lantern", "FruitStall", "TrailBoard", "AnimalPen",
                                               "DotBoard", "MemoryTable", "PaintEasel", "Bell"}));
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "not found"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SampleRoad, TheSampleScriptPlaysTheMainRoadAndTheServiceKeepsThePositionAndPoints) {
    app::LocalService service(ContentDir + "/server");
    // The variables are set before the boot so that they are there for any code that reads them
    // from then on. The content address is joined without adding a slash, which relies on the base
    // address ending in one.
    setenv("LESSONHUB_WEB_BASE_URL", service.baseUrl().c_str(), 1);
    setenv("LESSONHUB_CONTENT_URL", (service.baseUrl() + "content/").c_str(), 1);

    app::RegisterSampleContent();
    InstallStartupHooks();
    engine::Runtime::Boot(app::StartScene);

    std::vector<std::string> messages;
    GameSignals::Message->AddListener([&messages](std::string m) { messages.push_back(m); });

    auto parsed = app::LearnerScript::Parse(Read(ContentDir + "/main-road.script"));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    auto* driverObject = engine::GameObject::Create("Learner");
    // The script crosses several scenes. Without this the driver would be destroyed with the scene
    // it was created in and the script would stop halfway.
    engine::Object::DontDestroyOnLoad(driverObject);
    driverObject->AddComponent<app::TraceObserver>(); // the player's own trace names the milestones
    auto* driver = driverObject->AddComponent<app::ScriptDriver>();
    // The script names its login and password only as {login} and {password}; the values come from
    // the service that will check them.
    driver->Load(parsed.commands, {{"login", service.login()}, {"password", service.password()}});

    // Frames wait for the web answers in flight as the player's do, so a loaded machine cannot
    // make a script's game-time waits end before an answer it needs has landed.
    const auto scriptEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The limit is real time, not game time, so a script that hangs ends after two minutes however
    // slowly the frames run.
    while (!driver->finished() && std::chrono::steady_clock::now() < scriptEnd) {
        app::Player::AwaitAnswers();
        Step();
    }
    // Running out of time and failing a command are told apart: the first reports how many
    // commands were completed, the second the driver's own error.
    ASSERT_TRUE(driver->finished()) << "stopped at command " << driver->completedCommands();
    ASSERT_FALSE(driver->failed()) << driver->error() << "\nmessages: " << testing::PrintToString(messages);

    ASSERT_TRUE(AppSettings::AccountKey());
    for (const char* milestone :
         {"signed-in", "hub-ready", "step-ready", "content-scene-entered", "exercise-completed", "content-scene-left",
          "level-traced", "line-joined", "answer-wrong", "lesson-completed"})
        EXPECT_TRUE(app::Trace::Has(milestone)) << milestone;
    std::vector<std::string> steps;
    for (const std::string& m : messages)
        if (m.starts_with("lesson:")) steps.push_back(m);
    EXPECT_EQ(steps, (std::vector<std::string>{"lesson:welcome-read", "lesson:lantern-lit", "lesson:fruit-sorted",
                                               "lesson:trails-traced", "lesson:animals-called", "lesson:dots-joined",
                                               "lesson:pairs-found", "lesson:picture-painted", "lesson:bell-rung"}));

    // The last step's save reaches the service: the next lesson, and the six exercises' points.
    std::optional<UserData> stored;
    // Keeps asking until the position is lesson 1, because earlier saves may be stored first. No
    // record, unreadable text and a record without courses all count as not yet. Lessons count
    // from zero, so 1 is the second of the section's two lessons, and step 0 below is its start.
    ASSERT_TRUE(StepWhileWaiting([&] {
        auto record = engine::JsonUtility::FromJson<UserData>(service.StoredUserRecord().value_or(""));
        if (!record || record.value().Courses.empty()) return false;
        stored = record.value();
        return stored->Courses[0].Position.Lesson == 1;
    })) << service.StoredUserRecord().value_or("(no record)");
    const CourseProgress& course = stored->Courses[0];
    EXPECT_EQ(course.CourseKey, "course-a");
    EXPECT_EQ(course.Position.Section, 0);
    EXPECT_EQ(course.Position.Step, 0);
    EXPECT_EQ(stored->Profile.Points, 60);
    EXPECT_EQ(stored->Profile.Id, "Mia");
    // The profile step: the tone picked on the photo panel is saved, and the photo was taken.
    EXPECT_EQ(stored->Profile.Avatar.Category3, 2);
    EXPECT_TRUE(app::Trace::Has("profile-closed"));
    const auto photo = engine::File::ReadAllBytes(ProfilePhotoPanel::PhotoFilePath());
    ASSERT_TRUE(photo);
    // The texture starts at one pixel and takes its size from the decoded picture, so a width of
    // 256 shows that the file really was decoded.
    engine::Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(*photo));
    EXPECT_EQ(picture.width(), 256);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // The island trip: through its doors and back, with the companion taken along from the island.
    std::vector<std::string> arrivals;
    for (const app::Trace::Line& line : app::Trace::Lines())
        if (line.milestone == "scene-arrived") arrivals.push_back(line.detail);
    // Then by the travel menu: there and home again.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"HubIsland", "HubTown", "HubIsland", "HubTown"}));
    // The trips must give the controls back: a lock left on after the last arrival would leave the
    // learner unable to move.
    EXPECT_FALSE(PlayerController::Instance->InputLocked);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HubTown");
    CompanionSpawner* spawner = CompanionSpawner::Instance.get();
    ASSERT_TRUE(spawner && spawner->Spawned);
    // A companion that was spawned but left behind would pass the check above; the distance shows
    // it arrived beside the player.
    EXPECT_LT(engine::Vector3::Distance(spawner->Spawned->transform()->position(),
                                        PlayerController::Instance->transform()->position()),
              3.f);
}

} // namespace
} // namespace lh::test
