// The lessons against the real local web service: the curriculum's report commands arrive as
// status reports, and every completion message saves the advanced lesson position.
#include "core/AppSettings.h"
#include "core/GameSignals.h"
#include "core/JsonBody.h"
#include "core/RecordDatabase.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/LessonController.h"
#include "lessons/TargetAsset.h"
#include "lessons/UserDataStore.h"
#include "platform/object/Resources.h"
#include "server/Service.h"
#include "tests/core/CoreTest.h"
#include "tests/core/LocalServiceFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace lh;

// SetUp goes through a client's whole start in a fixed order: the account, the sign-in, a stored
// user record, then Initialize. Each stage needs the one before it, and a failed wait ends the
// set-up there.
class LessonService : public lh::test::CoreTest, protected lh::test::WithLocalService {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The signals are shared by the whole process, so they are reset before anything in this
        // test starts to listen.
        GameSignals::ResetSignals();
        // The catalogue files are written before the service starts, in the content tree that
        // ContentServerUrl points to below.
        auto folder = serverDir.path() / "content" / "remote" / "windows";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "catalog.json") << R"({"catalog":"x"})";
        std::ofstream(folder / "catalog.hash") << "h";
        StartService(
            [](server::Service& s) { ASSERT_TRUE(s.AddAccount("ann", "ann-Secret-41", false, {"course-a"})); });
        AppSettings::ContentServerUrl = service->BaseUrl() + "content/";
        settings = MakeSettings();

        ASSERT_TRUE(SignInAs("ann", "ann-Secret-41"));
        UserData record;
        record.Profile.Id = "ann-profile";
        // One course is enough, but there must be one: SetCurrent(0) at the end of SetUp selects
        // it from the loaded data.
        record.Courses.push_back({});
        bool stored = false;
        AppSettings::PostAccountData(JsonBody::ToUtf8Json(record), [&](const std::vector<uint8_t>&) { stored = true; });
        // The record has to be on the server before Initialize runs, so the test steps frames
        // until the post is answered.
        ASSERT_TRUE(StepWhileWaiting([&] { return stored; }));
        bool ready = false;
        settings->Initialize([&] { ready = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return ready && settings->Ready; }));
        UserDataStore::Data->SetCurrent(0);
    }
    void TearDown() override {
        // The service stops first, while the state set up by the base class still exists.
        service->Stop();
        CoreTest::TearDown();
    }

    AppSettings* settings = nullptr;
};

// A report command is a message of the form command:id. Text after a second colon is dropped, so
// the first message reports plain unit-7. Four messages give three reports: the one without an id
// is logged as a warning and not sent.
TEST_F(LessonService, ReportCommandsSendStatusReports) {
    engine::GameObject::Create("Curriculum")->AddComponent<CurriculumIndex>();
    // The value command sends these marks. The flag command for unit-8 leaves them out, which is
    // why its Value is 0 below.
    UserDataStore::Data->Current()->Curriculum.LastExerciseMarks = 1;
    GameSignals::Message->Raise(std::string(CurriculumIndex::ReportValueCommand) + ":unit-7:ignored");
    GameSignals::Message->Raise(std::string(CurriculumIndex::ReportFirstFlagCommand) + ":unit-8");
    GameSignals::Message->Raise(std::string(CurriculumIndex::ReportSecondFlagCommand));
    GameSignals::Message->Raise(std::string(CurriculumIndex::ReportSecondFlagCommand) + ":unit-9");
    ASSERT_TRUE(StepWhileWaiting([&] { return service->StatusReports("ann").size() == 3; }));
    auto reports = service->StatusReports("ann");
    // The three requests travel side by side; their order of arrival is not fixed.
    std::sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    EXPECT_EQ(reports[0].Id, "unit-7");
    EXPECT_EQ(reports[0].Value, 1);
    EXPECT_FALSE(reports[0].FirstFlag || reports[0].SecondFlag);
    EXPECT_EQ(reports[1].Id, "unit-8");
    EXPECT_TRUE(reports[1].FirstFlag);
    EXPECT_EQ(reports[1].Value, 0);
    EXPECT_EQ(reports[2].Id, "unit-9");
    EXPECT_TRUE(reports[2].SecondFlag);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string(CurriculumIndex::ReportWithoutArgumentLog)));
}

// Two linked steps are completed one after the other, and the position is read back from the
// server's stored record, not from memory.
TEST_F(LessonService, EachCompletionMessageSavesTheAdvancedPosition) {
    auto* controller = engine::GameObject::Create("Lessons")->AddComponent<LessonController>();
    auto graph = std::make_shared<LessonGraph>("L0");
    auto* first = graph->AddNode<TargetNode>("first");
    auto* second = graph->AddNode<TargetNode>("second");
    first->CompletionMessage = "first-done";
    second->CompletionMessage = "second-done";
    first->Target = std::make_shared<TargetAsset>("A", 0, 0);
    second->Target = std::make_shared<TargetAsset>("B", 0, 0);
    // This link is what makes the second step follow the first.
    first->GetOutputPort(LessonGraph::OutputPortName)->Connect(second->GetInputPort(LessonGraph::InputPortName));
    auto section = std::make_shared<LessonSection>("S0");
    section->Lessons = {graph};
    controller->Sections = {section};
    controller->ContinueLesson();

    // Packs the stored position into one number, section * 100 + lesson * 10 + step, so {0, 0, 1}
    // reads as 1 and {1, 0, 0} as 100. It gives -1 while there is no readable record with a
    // course, which keeps the wait going.
    auto storedPosition = [&]() -> int {
        auto text = service->StoredUserRecord("ann");
        if (!text) return -1;
        auto record = engine::JsonUtility::FromJson<UserData>(*text);
        if (!record || record->Courses.empty()) return -1;
        const LessonPosition& p = record->Courses[0].Position;
        return p.Section * 100 + p.Lesson * 10 + p.Step;
    };
    // Completes the first step. The save travels to the service over later frames, so the result
    // is polled.
    LessonController::Pending.Callback();
    ASSERT_TRUE(StepWhileWaiting([&] { return storedPosition() == 1; }));
    LessonController::Pending.Callback();
    // The last step ends the lesson and the section within the same call: section 1 is saved.
    ASSERT_TRUE(StepWhileWaiting([&] { return storedPosition() == 100; }));
}

} // namespace
