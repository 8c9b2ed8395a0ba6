// The user record: its JSON form (keys in declaration order, older records with keys missing),
// the store's token rule and the save that sends the whole record.
#include "core/AppSettings.h"
#include "core/SceneTransitionHub.h"
#include "lessons/PointsCounter.h"
#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"
#include "platform/net/WebRequest.h"
#include "tests/core/CoreTest.h"
#include "tests/support/TestHttpServer.h"

#include <string>

namespace {

using engine::JsonUtility;
using lh::CourseProgress;
using lh::UserData;
using lh::UserDataStore;

// Gives every list at least one entry and nearly every field its own value, so a key that is lost
// or swapped changes the JSON text. The course at index 0 stays at its defaults, and the filled
// one sits at index 1 and is made current.
UserData FullRecord() {
    UserData data;
    data.Profile.Id = "mia";
    data.Profile.Points = 42;
    data.Profile.Companions.UnlockedIds.push_back("fox");
    data.Profile.Companions.SelectedId = "fox";
    // The braces fill the fields in declaration order, which the JSON of a new record shows as
    // Category0, Category5, Category4 and so on. So 2 lands in Category5, not in Category1, and 9
    // in Reserved.
    data.Profile.Avatar = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    data.Profile.Choices.SelectedIds = {"red-door"};
    data.Profile.Choices.Variants = {{"Lamp", "LampBlue"}, {"Sofa", "SofaGreen"}};
    data.Profile.Flags = {"flight", "course-access"};
    CourseProgress course;
    course.CourseKey = "course-b";
    course.CourseIndex = 1;
    course.PlayerPosition = {1.5f, -2.f, 3.25f};
    course.PlayerRotation = {0.f, 0.7071068f, 0.f, 0.7071068f};
    course.LastScene = "HubIsland";
    // Level1 to Level4, then LastExerciseMarks, which is the 2 that the round trip checks.
    course.Curriculum = {1, 2, 3, 4, 2};
    course.Position = {1, 3, 7};
    course.Flags = {"bridge-built"};
    data.Courses = {CourseProgress{}, course};
    // The index points into Courses, so the list has to be filled first.
    data.SetCurrent(1);
    return data;
}

TEST(UserRecord, ANewRecordWritesEveryKeyInDeclarationOrder) {
    UserData data;
    data.Courses.push_back(CourseProgress{});
    // Comparing the whole text pins the order of the keys and the defaults together. The defaults
    // are not all zero or empty: Level3 starts at -1 and UnlockedIds already holds one companion.
    EXPECT_EQ(JsonUtility::ToJson(data),
              R"({"Profile":{"Id":"","Points":0,"Companions":{"UnlockedIds":["companion-default"],"SelectedId":""},)"
              R"("Avatar":{"Category0":0,"Category5":0,"Category4":0,"Category1":0,"Category2":0,"Category3":0,)"
              R"("Category6":0,"Category7":0,"Reserved":0},"Choices":{"SelectedIds":[],"Variants":[]},"Flags":[]},)"
              R"("Courses":[{"CourseKey":"","CourseIndex":0,"PlayerPosition":{"x":0,"y":0,"z":0},)"
              R"("PlayerRotation":{"x":0,"y":0,"z":0,"w":0},"LastScene":"",)"
              R"("Curriculum":{"Level1":0,"Level2":0,"Level3":-1,"Level4":0,"LastExerciseMarks":0},)"
              R"("Position":{"Section":0,"Lesson":0,"Step":0},"Flags":[]}]})");
}

TEST(UserRecord, AFullRecordRoundTripsWithEveryListFilled) {
    const UserData data = FullRecord();
    const std::string json = JsonUtility::ToJson(data);
    auto back = JsonUtility::FromJson<UserData>(json);
    ASSERT_TRUE(back) << back.error();
    // Writing the record out again and comparing texts covers every written field without a
    // comparison operator on the record. The single checks below would still catch a value that
    // both writes lose in the same way.
    EXPECT_EQ(JsonUtility::ToJson(*back), json);
    EXPECT_EQ(back->Profile.Choices.Variants[1].Value, "SofaGreen");
    EXPECT_EQ(back->Courses[1].PlayerRotation.y, 0.7071068f);
    EXPECT_EQ(back->Courses[1].Curriculum.LastExerciseMarks, 2);
    // The current course is chosen again by key after every load; it is not part of the JSON.
    EXPECT_EQ(back->Current(), nullptr);
}

TEST(UserRecord, AnOlderRecordWithMissingKeysKeepsTheDefaults) {
    // Keys are missing at two depths: whole blocks such as Companions, and Lesson and Step inside
    // a Position that is present. Extra is a key the record does not have, and it must not make
    // the read fail.
    auto back = JsonUtility::FromJson<UserData>(
        R"({"Profile":{"Id":"old","Points":5},"Courses":[{"CourseKey":"course-a","Position":{"Section":2}}],"Extra":1})");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->Profile.Id, "old");
    // The list is absent from the text, so the entry put there by the default must survive the
    // read.
    EXPECT_EQ(back->Profile.Companions.UnlockedIds, (std::vector<std::string>{"companion-default"}));
    ASSERT_EQ(back->Courses.size(), 1u);
    const CourseProgress& c = back->Courses[0];
    EXPECT_EQ(c.Position.Section, 2);
    EXPECT_EQ(c.Position.Step, 0);
    // -1 tells a kept default from a field that was merely zeroed.
    EXPECT_EQ(c.Curriculum.Level3, -1);
    EXPECT_TRUE(c.Flags.empty());
}

TEST(UserRecord, IsUnlockedLooksAtTheProfileThenTheCurrentCourse) {
    UserData data = FullRecord();
    EXPECT_TRUE(data.IsUnlocked("flight"));
    EXPECT_TRUE(data.IsUnlocked("bridge-built"));
    // -1 leaves no course current, so the flags of the course stop counting while those of the
    // profile still do.
    data.SetCurrent(-1);
    EXPECT_FALSE(data.IsUnlocked("bridge-built"));
    EXPECT_TRUE(data.IsUnlocked("flight"));
}

class Store : public lh::test::CoreTest {
protected:
    // The token, the record and the settings are static and outlive a test. ClearSession makes
    // each test start with an empty token and no record, which the token test and the test without
    // a record both rely on.
    void SetUp() override {
        CoreTest::SetUp();
        // The last part of the path is the account key set below; the two must stay the same.
        srv.On("PUT", "/api/v1/account/key-1", lh::test::Reply(200, R"({"Saved":true})"));
        AppSettings::WebBaseUrl = srv.Url("/");
        AppSettings::Api = lh::WebApiClient::Create();
        AppSettings::SetAccountKey("key-1");
        UserDataStore::ClearSession();
    }
    using AppSettings = lh::AppSettings;
    lh::test::TestHttpServer srv;
};

TEST_F(Store, SetDataTakesTheTokenOnlyWhileItIsEmpty) {
    auto first = std::make_shared<UserData>();
    first->Profile.Id = "mia";
    UserDataStore::SetData(first);
    EXPECT_EQ(UserDataStore::Token, "mia");
    auto second = std::make_shared<UserData>();
    second->Profile.Id = "other";
    // The token is already "mia", so this call replaces only the record. The store then holds a
    // record whose Id differs from its token.
    UserDataStore::SetData(second);
    EXPECT_EQ(UserDataStore::Token, "mia");
    EXPECT_EQ(UserDataStore::Data, second);

    // The counter works on the record the store holds, so the new value shows through the test's
    // own pointer as well.
    lh::PointsCounter::SetPoints(17);
    EXPECT_EQ(second->Profile.Points, 17);
    EXPECT_EQ(lh::PointsCounter::Points(), 17);
}

TEST_F(Store, SaveProgressSendsTheWholeRecordWithTheTokenAndTheHubScene) {
    // Differs from the Id in the record, "mia", so the body shows which of the two was sent.
    UserDataStore::Token = "mia-token";
    UserDataStore::Data = std::make_shared<UserData>(FullRecord());
    lh::SceneTransitionHub::CurrentSceneIndex = 0;
    UserDataStore::SaveProgress();
    // Waiting for the client to finish too, not just for the server to see the request, keeps the
    // call from running on into the teardown.
    ASSERT_TRUE(StepWhileWaiting([&] { return srv.RequestCount() == 1 && engine::WebRequest::InFlightCount() == 0; }));

    // Exactly two fields may differ from the stored record: the Id becomes the token, and the
    // current course's LastScene changes from "HubIsland" to the name that goes with scene index
    // 0. Course 0 stays untouched.
    UserData expected = FullRecord();
    expected.Profile.Id = "mia-token";
    expected.Courses[1].LastScene = "HubTown";
    const auto request = srv.Requests().front();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.body, JsonUtility::ToJson(expected));
}

TEST_F(Store, NoRecordOrNoCurrentCourseSendsNothing) {
    UserDataStore::SaveProgress();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string(UserDataStore::NoRecordToSaveLog)));
    // This record has no courses, so nothing can be current and the second check is the one that
    // stops the save.
    UserDataStore::Data = std::make_shared<UserData>(); // e.g. half-way through a sign-in
    UserDataStore::SaveProgress();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string(UserDataStore::NoCurrentCourseLog)));
    // Leaves time for a request sent by mistake to reach the server before the count is read.
    StepFor(std::chrono::milliseconds(100));
    EXPECT_EQ(srv.RequestCount(), 0u);
}

} // namespace
