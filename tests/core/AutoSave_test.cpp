// The start-up chain and the automatic save against the real local web service: sign in, load the
// catalog and the account data, then every message (and every arrival once the hub is ready)
// saves the whole record one frame later.
#include "core/AddressablesService.h"
#include "core/AppSettings.h"
#include "core/GameSignals.h"
#include "core/JsonBody.h"
#include "core/RecordDatabase.h"
#include "core/SceneTransitionHub.h"
#include "core/ServerRequests.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "core/UserDataLoader.h"
#include "lessons/UserDataStore.h"
#include "platform/content/ContentHash.h"
#include "platform/net/WebRequest.h"
#include "platform/object/Resources.h"
#include "platform/prefs/Files.h"
#include "server/Service.h"
#include "tests/core/CoreTest.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using lh::AppSettings;
using lh::UserDataStore;

// Runs a real service on loopback from a temporary folder and drives the client's start-up and
// save path against it. The fixture publishes the service's address through the environment table
// and AppSettings, then signs in, stores a first record and initialises the settings object. After
// that the tests change the shared record in UserDataStore, raise signals and step frames until
// the service holds what they expect. Since answers come over HTTP, each wait is on a condition
// with a time limit, and proof that nothing more happens takes a stretch of wall time.
const std::string Catalog = R"({"locatorId":"from-server","entries":[]})";

class AutoSave : public lh::test::CoreTest {
protected:
    // The base set-up comes first because it resets the runtime and creates the coroutine runner.
    // The settings object comes last, when the environment table and content address are already
    // in place.
    void SetUp() override {
        CoreTest::SetUp();
        auto folder = serverDir.path() / "content" / "remote" / "windows";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so it closes at the end of the statement and the file is
        // complete on disk before the service starts.
        std::ofstream(folder / "catalog.json") << Catalog;
        // The hash is worked out from the same text, so catalog and hash agree.
        std::ofstream(folder / "catalog.hash") << engine::ContentHash::Of(Catalog);

        lh::server::ServiceOptions options;
        options.dbPath = serverDir.path() / "server.db";
        options.contentDir = serverDir.path() / "content";
        options.log = [](std::string_view) {};
        service = std::make_unique<lh::server::Service>(options);
        // If this fails, the test body is skipped but TearDown still runs; the service already
        // exists by then, so Stop has an object to work on.
        ASSERT_TRUE(service->AddAccount("ann", "ann-Secret-41", false, {"course-a"}));
        service->Start();

        auto table = std::make_shared<lh::RecordDatabase>("Environments");
        table->Entries.push_back({"", "", "", 0, "local", service->BaseUrl(), nullptr});
        engine::Resources::Register(std::string(lh::RecordDatabase::RecordDatabasePath), table);
        // The path is appended without a separator, so BaseUrl has to end in a slash.
        AppSettings::ContentServerUrl = service->BaseUrl() + "content/";
        settings = MakeSettings();
    }
    void TearDown() override {
        service->Stop();
        CoreTest::TearDown();
    }

    // Signs in as the app does and keeps the account key the answer brings.
    void SignIn() { ASSERT_TRUE(SignInAs("ann", "ann-Secret-41")); }

    // The profile a new learner creates before the course starts.
    void StoreProfile() {
        lh::UserData record;
        record.Profile.Id = "ann-profile";
        bool stored = false;
        // Posted directly, since no record is loaded into UserDataStore yet for the normal save to
        // send.
        AppSettings::PostAccountData(lh::JsonBody::ToUtf8Json(record),
                                     [&](const std::vector<uint8_t>&) { stored = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return stored; }));
    }

    // The order matters: the sign-in brings the account key, and the stored profile gives the
    // loader a record to find. Without a record the chain stops before it calls back.
    void StartUp() {
        SignIn();
        StoreProfile();
        bool ready = false;
        settings->Initialize([&] { ready = true; });
        // Waits for both the callback and the flag, so the test does not depend on which comes
        // first.
        ASSERT_TRUE(StepWhileWaiting([&] { return ready && settings->Ready; }));
    }

    // Gives an empty string when the account has no record, so a search in it finds nothing and a
    // wait goes on.
    std::string Stored() { return service->StoredUserRecord("ann").value_or(""); }

    // Declared before the service, so it is destroyed after it and the folder outlives its user.
    lh::test::TempDir serverDir;
    std::unique_ptr<lh::server::Service> service;
    AppSettings* settings = nullptr;
};

TEST_F(AutoSave, TheStartUpChainLoadsTheCatalogAndTheRecordThenCallsBack) {
    // Taken before start-up, because the chain is expected to put another client in its place.
    auto apiBefore = AppSettings::Api;
    StartUp();
    // The data folder is the client's persistent path, separate from the service's folder, so a
    // match means the catalog was really fetched and written.
    EXPECT_EQ(engine::File::ReadAllText(data.str() + "/catalog.json"), std::optional<std::string>(Catalog));
    EXPECT_EQ(engine::File::ReadAllText(data.str() + "/catalog.hash"),
              std::optional<std::string>(engine::ContentHash::Of(Catalog)));
    EXPECT_TRUE(lh::AddressablesService::Locator);
    ASSERT_TRUE(UserDataStore::Data);
    EXPECT_EQ(UserDataStore::Data->Profile.Id, "ann-profile");
    EXPECT_EQ(UserDataStore::Token, "ann-profile");
    EXPECT_NE(AppSettings::Api, apiBefore);
    // The key never reached the log in clear.
    EXPECT_EQ(log.All().find(*AppSettings::AccountKey()), std::string::npos);

    // Once ready, a further start-up call answers at once.
    bool again = false;
    settings->Initialize([&] { again = true; });
    // No frame is stepped in between: the callback must have run inside the call itself.
    EXPECT_TRUE(again);
}

TEST_F(AutoSave, AMessageSavesTheWholeRecordOneFrameLater) {
    StartUp();
    auto& data = *UserDataStore::Data;
    data.Courses.push_back(lh::CourseProgress{});
    data.Courses[0].CourseKey = "course-a";
    data.SetCurrent(0);
    data.Profile.Points = 12;
    data.Profile.Id = "someone-else"; // the token wins on save
    lh::SceneTransitionHub::CurrentSceneIndex = 1;

    lh::GameSignals::Message->Raise("StepDone:door");
    // Raising only schedules the save. The request goes out in the next frame, so changes made
    // later in this frame are still included.
    EXPECT_EQ(engine::WebRequest::InFlightCount(), 0);
    Step();
    EXPECT_EQ(engine::WebRequest::InFlightCount(), 1);
    // The profile from StartUp is already stored, so waiting for any record would end at once. The
    // 12 points mark the new one.
    ASSERT_TRUE(StepWhileWaiting([&] { return Stored().find("\"Points\":12") != std::string::npos; }));

    auto stored = engine::JsonUtility::FromJson<lh::UserData>(Stored());
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored->Profile.Id, "ann-profile");
    ASSERT_EQ(stored->Courses.size(), 1u);
    EXPECT_EQ(stored->Courses[0].CourseKey, "course-a");
    // The scene name is derived during the save from the scene index 1 set above.
    EXPECT_EQ(stored->Courses[0].LastScene, "HubIsland");
    EXPECT_EQ(stored->Courses[0].Curriculum.Level3, -1);
}

// StartUp and the extra Initialize make two registrations. One message therefore gives 2 saves, an
// arrival before HubReady gives none, and one after it gives 2 more, 4 in total.
TEST_F(AutoSave, EachRegistrationAndEachArrivalAfterHubReadyMakesItsOwnSave) {
    StartUp();
    UserDataStore::Data->Courses.push_back(lh::CourseProgress{}); // saves need a current course
    UserDataStore::Data->SetCurrent(0);
    settings->Initialize({}); // a second registration of the message listener
    int saves = 0;
    // Hooked only after start-up, which replaces the Api object; a handler set earlier would sit
    // on the old client.
    AppSettings::Api->ResponseReceived = [&](const std::string&) { ++saves; };

    lh::GameSignals::Message->Raise("x");
    ASSERT_TRUE(StepWhileWaiting([&] { return saves == 2; }));

    lh::SceneTransitionHub::SceneArrived.Raise(); // not ready yet: no save
    StepFor(50ms);
    EXPECT_EQ(saves, 2);

    lh::SceneTransitionHub::HubReady.Raise(); // both registrations hook the arrival
    lh::SceneTransitionHub::SceneArrived.Raise();
    ASSERT_TRUE(StepWhileWaiting([&] { return saves == 4; }));
    // Leaves time for a surplus fifth save to show up.
    StepFor(50ms);
    EXPECT_EQ(saves, 4);
}

// Signs in but skips StoreProfile. The message raised right after Initialize still produces the
// warning, which shows that the listener is registered before the account data has loaded.
TEST_F(AutoSave, NoRecordIsNeverSentAndAnAccountWithoutOneStopsTheChain) {
    SignIn();
    bool ready = false;
    settings->Initialize([&] { ready = true; });
    lh::GameSignals::Message->Raise("early");
    ASSERT_TRUE(
        StepWhileWaiting([&] { return log.Contains(engine::LogType::Error, lh::UserDataLoader::NoUserRecordLog); }));
    StepFor(50ms);

    EXPECT_TRUE(log.Contains(engine::LogType::Warning, UserDataStore::NoRecordToSaveLog));
    EXPECT_FALSE(ready);
    EXPECT_FALSE(settings->Ready);
    EXPECT_FALSE(service->StoredUserRecord("ann"));
}

TEST_F(AutoSave, StatusReportsCarryTheCurrentMarksExceptTheFirstKind) {
    StartUp();
    auto& data = *UserDataStore::Data;
    data.Courses.push_back(lh::CourseProgress{});
    data.SetCurrent(0);
    data.Courses[0].Curriculum.LastExerciseMarks = 2;

    lh::ServerRequests::ReportValue("unit-1");
    lh::ServerRequests::ReportSecondFlag("unit-2");
    lh::ServerRequests::ReportFirstFlag("unit-3");
    // The three reports are separate requests, so the test waits for the count and then sorts by
    // id instead of relying on their order of arrival.
    ASSERT_TRUE(StepWhileWaiting([&] { return service->StatusReports("ann").size() == 3; }));

    auto reports = service->StatusReports("ann");
    std::sort(reports.begin(), reports.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
    EXPECT_EQ(reports[0].Id, "unit-1");
    EXPECT_EQ(reports[0].Value, 2);
    EXPECT_FALSE(reports[0].FirstFlag || reports[0].SecondFlag);
    EXPECT_TRUE(reports[1].SecondFlag);
    EXPECT_EQ(reports[1].Value, 2);
    EXPECT_TRUE(reports[2].FirstFlag);
    // The marks are 2 here as well, but this kind of report leaves them out and the value stays 0.
    EXPECT_EQ(reports[2].Value, 0);
}

} // namespace
