// The tester tools: the control panel only for full access on a mobile player, its keys only with
// full access, skipping a step or the rest of a lesson with the popups that follow, the presets'
// field tables, and the stand-alone content start against the local web service.
#include "core/AddressablesService.h"
#include "core/AppSettings.h"
#include "core/ChainStepMarker.h"
#include "core/ContentDevBootstrap.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/LessonControlPanel.h"
#include "core/SceneTransitionHub.h"
#include "core/SectionedInfoPanel.h"
#include "hub/player/PlayerController.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/LessonController.h"
#include "lessons/PointsCounter.h"
#include "lessons/PopupPanel.h"
#include "lessons/UserDataStore.h"
#include "lessons/VideoScreen.h"
#include "platform/content/ContentHash.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Toggle.h"
#include "tests/core/CoreTest.h"
#include "tests/core/LocalServiceFixture.h"
#include "tests/lessons/PopupFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lh;
using engine::GameObject;
using engine::InputDevice;
using engine::KeyCode;

void Tap(KeyCode key) {
    InputDevice::PressKey(key);
    engine::Runtime::StepFrames(1, 1.f / 60.f);
    InputDevice::ReleaseKey(key);
    engine::Runtime::StepFrames(1, 1.f / 60.f);
}

class TesterTools : public test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameSignals::ResetSignals();
        SceneTransitionHub::Reset();
        auto data = std::make_shared<UserData>();
        data->Courses.push_back({});
        data->SetCurrent(0);
        UserDataStore::Data = data;
        // The hub's settings object came with the boot scene.
        MakeSettings();

        rootObject = GameObject::Create("HubRoot");
        rootObject->AddComponent<GameManager>();
        menu = rootObject->AddComponent<HubMenuController>();
        for (auto* prefab : {&menu->PopupPrefab0, &menu->PopupPrefab1, &menu->PopupPrefab2, &menu->PopupPrefab3,
                             &menu->PopupPrefab4, &menu->PopupPrefab5, &menu->PopupPrefab6, &menu->PopupPrefab7,
                             &menu->PopupPrefab8, &menu->PopupPrefab10, &menu->PopupPrefab11})
            *prefab = test::PopupTest::PopupPrefab("Popup", 0.f, 1000.f);
        menu->PopupRoot = GameObject::Create("Popups", rootObject->transform())->transform();
        GameManager::Instance->Menu = menu;
        auto* videoObject = GameObject::Create("Video", rootObject->transform());
        videoObject->SetActive(false);
        video = videoObject->AddComponent<VideoScreen>();
        video->CloseButton = GameObject::Create("VideoClose", videoObject->transform())->AddComponent<engine::Button>();
        video->CloseButton->setInteractable(false);
        menu->Video = video;
        lessons = GameObject::Create("Lessons", rootObject->transform())->AddComponent<LessonController>();
        // The completion messages (signal steps also announce their start).
        GameSignals::Message->AddListener([this](std::string m) {
            if (m.ends_with("-done")) messages.push_back(m);
        });
    }
    void TearDown() override {
        UserDataStore::Data.reset();
        CoreTest::TearDown();
    }

    // The panel as the hub scene holds it, woken under the access of the test.
    LessonControlPanel* MakePanel(bool fullAccess, bool mobile) {
        AppSettings::FullAccess = fullAccess;
        engine::Application::SetPlatform(mobile ? engine::RuntimePlatform::Android
                                                : engine::RuntimePlatform::WindowsPlayer);
        GameObject* go = GameObject::Create("ControlPanel", menu->transform());
        go->SetActive(false);
        auto* panel = go->AddComponent<LessonControlPanel>();
        panel->PanelRoot = GameObject::Create("PanelRoot", go->transform());
        panel->PanelRoot->SetActive(false);
        panel->ToggleButton = GameObject::Create("PanelToggle", go->transform())->AddComponent<engine::Button>();
        panel->ToggleButton->gameObject()->SetActive(false);
        panel->ExitButtonPrefab = std::make_shared<engine::Prefab>("ExitButton", [](GameObject& root) {
            GameObject::Create("Button", root.transform())->AddComponent<engine::Button>();
        });
        go->SetActive(true);
        menu->ControlPanel = panel;
        Step(); // Start wires the buttons
        return panel;
    }

    std::shared_ptr<LessonGraph> Lesson(const std::string& name, std::vector<LessonNode*>& out,
                                        const std::vector<std::string>& signals, bool unitFirst = false) {
        auto graph = std::make_shared<LessonGraph>(name);
        graph->Intro.Title = name + " intro";
        LessonNode* previous = nullptr;
        for (size_t i = 0; i < signals.size(); ++i) {
            LessonNode* node = nullptr;
            if (unitFirst && i == 0) {
                auto* unitNode = graph->AddNode<UnitNode>(signals[i]);
                unitNode->Element = unit;
                node = unitNode;
            } else {
                auto* signal = graph->AddNode<SignalNode>(signals[i]);
                signal->Id = signals[i] + ":go";
                node = signal;
            }
            node->CompletionMessage = signals[i] + "-done";
            node->Popup.Title = signals[i] + " popup";
            if (previous)
                previous->GetOutputPort(LessonGraph::OutputPortName)
                    ->Connect(node->GetInputPort(LessonGraph::InputPortName));
            previous = node;
            out.push_back(node);
        }
        return graph;
    }
    // A section of the given lessons, walked from its first node (its popup showing).
    void StartAt(std::vector<std::shared_ptr<LessonGraph>> lessonList, LessonNode* first) {
        auto section = std::make_shared<LessonSection>("S0");
        section->Lessons = std::move(lessonList);
        section->CurrentLesson = section->Lessons.front().get();
        lessons->Sections = {section};
        lessons->StartNode(section.get(), section->Lessons.front().get(), first);
        Step();
    }
    void MakeCurriculum() {
        unit = std::make_shared<CurriculumUnit>("Unit");
        unit->Items = {{{}, "scene", "a"}, {{}, "scene", "b"}};
        auto tab = std::make_shared<CurriculumTab>("Tab");
        tab->Units = {unit};
        auto course = std::make_shared<CurriculumCourse>("Course");
        course->Tabs = {tab};
        auto* index = GameObject::Create("Curriculum")->AddComponent<CurriculumIndex>();
        index->Roots = {course};
        index->BuildIndex();
    }
    static std::string Showing() {
        PopupPanel* popup = PopupPanel::Current.get();
        return popup ? popup->TitleText->text() : "-";
    }

    GameObject* rootObject = nullptr;
    HubMenuController* menu = nullptr;
    VideoScreen* video = nullptr;
    LessonController* lessons = nullptr;
    std::shared_ptr<CurriculumUnit> unit;
    std::vector<std::string> messages;
};

TEST_F(TesterTools, ThePanelNeedsFullAccessOnAMobilePlayerAndItsKeysNeedFullAccess) {
    struct Case {
        bool fullAccess, mobile;
        bool panel, keys;
    };
    for (Case c : {Case{false, true, false, false}, Case{true, false, false, true}, Case{true, true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "full access " << c.fullAccess << ", mobile " << c.mobile);
        LessonControlPanel* panel = MakePanel(c.fullAccess, c.mobile);
        ASSERT_TRUE(ContentDevBootstrap::Instance) << "the helper is there for every learner";
        EXPECT_EQ(ContentDevBootstrap::Instance->gameObject()->hideFlags, engine::HideFlags::HideAndDontSave);
        EXPECT_EQ(panel->ToggleButton->gameObject()->activeSelf(), c.panel);
        EXPECT_EQ(static_cast<bool>(panel->ExitButton), c.panel);
        panel->SetExitButtonVisible(true);
        if (c.panel) {
            EXPECT_TRUE(panel->ExitButton->gameObject()->activeSelf());
            panel->ExitButton->onClick.Invoke(); // leaves the content scene: none is open here
            EXPECT_TRUE(log.Contains(engine::LogType::Error, AddressablesService::NoContentSceneLog));
            panel->SetExitButtonVisible(false);
            EXPECT_FALSE(panel->ExitButton->gameObject()->activeSelf());
        }

        Tap(KeyCode::RightBracket);
        EXPECT_EQ(panel->PanelRoot->activeSelf(), c.keys);
        InputDevice::PressKey(KeyCode::P);
        Step(3);
        InputDevice::ReleaseKey(KeyCode::P);
        Step();
        EXPECT_EQ(video->CloseButton->interactable(), c.keys);
        EXPECT_EQ(log.Count(engine::LogType::Warning) >= 3 && log.Contains(LessonControlPanel::TesterUnlockWarning),
                  c.keys);
        const int points = PointsCounter::Points();
        Tap(KeyCode::V);
        EXPECT_EQ(PointsCounter::Points(), points + (c.keys ? ContentDevBootstrap::TesterPoints : 0));
        ContentDevBootstrap::EscapeExitsContent = true;
        log.Clear();
        Tap(KeyCode::Escape);
        EXPECT_EQ(log.Contains(AddressablesService::NoContentSceneLog), c.keys);

        // The next row starts from a fresh hub menu's panel and an unlocked close button.
        engine::Object::DestroyImmediate(panel->gameObject());
        if (panel->ExitButton) engine::Object::DestroyImmediate(panel->ExitButton->gameObject());
        video->CloseButton->setInteractable(false);
        ContentDevBootstrap::EscapeExitsContent = false;
        log.Clear();
    }
    EXPECT_EQ(GameObject::FindObjectsOfType<ContentDevBootstrap>(true).size(), 1u) << "one helper per run";
}

TEST_F(TesterTools, SkippingAUnitStepMovesTheCurriculumOnAndQueuesTheNextStepsPopup) {
    MakeCurriculum();
    LessonControlPanel* panel = MakePanel(true, true);
    std::vector<LessonNode*> nodes;
    auto lesson = Lesson("L0", nodes, {"unit", "second", "third"}, true);
    StartAt({lesson}, nodes[0]);
    EXPECT_EQ(Showing(), "unit popup");
    CurriculumPosition& curriculum = UserDataStore::Data->Current()->Curriculum;
    curriculum.Level3 = 2;
    curriculum.Level4 = 1;
    auto* markerObject = GameObject::Create("Marker", rootObject->transform());
    auto* highlight = GameObject::Create("Glow", markerObject->transform())->AddComponent<ChainStepMarker>();
    auto* marker = markerObject->AddComponent<ChainStepMarker>();
    marker->Highlight = highlight;
    markerObject->SetActive(false); // inactive markers go out too

    panel->SkipStep();
    EXPECT_EQ(curriculum.Level3, 3);
    EXPECT_EQ(curriculum.Level4, 0);
    EXPECT_FALSE(highlight->enabled());
    EXPECT_EQ(LessonController::Position()->Step, 1);
    EXPECT_EQ(lessons->GetCurrentNode(), nodes[1]);
    EXPECT_EQ(messages, std::vector<std::string>{"unit-done"});
    EXPECT_FALSE(PopupPanel::SkipPopups);
    Step();
    EXPECT_EQ(Showing(), "second popup");

    // A signal step leaves the curriculum alone; with popups skipped by the toggle none follows.
    panel->SetSkipPopups(true);
    EXPECT_EQ(Showing(), "-");
    panel->SkipStep();
    Step();
    EXPECT_EQ(curriculum.Level3, 3);
    EXPECT_EQ(lessons->GetCurrentNode(), nodes[2]);
    EXPECT_TRUE(PopupPanel::SkipPopups);
    EXPECT_EQ(Showing(), "-");
    EXPECT_EQ(menu->QueuedPopups(), 0u);
}

TEST_F(TesterTools, SkippingALessonEndsWithTheNextLessonsIntroWhoseClosingQueuesItsFirstStep) {
    LessonControlPanel* panel = MakePanel(true, true);
    std::vector<LessonNode*> first, second;
    auto l0 = Lesson("L0", first, {"a", "b", "c"});
    auto l1 = Lesson("L1", second, {"d", "e"});
    StartAt({l0, l1}, first[0]);
    EXPECT_EQ(Showing(), "a popup");

    panel->SkipLesson();
    EXPECT_EQ(messages, (std::vector<std::string>{"a-done", "b-done", "c-done"}));
    EXPECT_EQ(LessonController::Position()->Lesson, 1);
    EXPECT_EQ(LessonController::Position()->Step, 0);
    EXPECT_EQ(lessons->GetCurrentNode(), second[0]);
    EXPECT_FALSE(PopupPanel::SkipPopups);
    Step();
    EXPECT_EQ(Showing(), "L1 intro");
    PopupPanel::Current->Close();
    Step(2);
    EXPECT_EQ(Showing(), "d popup");
    EXPECT_EQ(menu->QueuedPopups(), 0u);
}

TEST_F(TesterTools, ALessonWhoseStepCannotCompleteEndsTheSkipInsteadOfLoopingForEver) {
    LessonControlPanel* panel = MakePanel(true, true);
    std::vector<LessonNode*> nodes;
    auto lesson = Lesson("L0", nodes, {"a"});
    auto section = std::make_shared<LessonSection>("S0");
    section->Lessons = {lesson};
    section->CurrentLesson = lesson.get();
    lessons->Sections = {section};
    // The lesson has no current node: the controller ignores every completion of it.
    panel->SkipLesson();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(LessonController::Position()->Step, 0);
}

TEST_F(TesterTools, PresetsSetOnlyTheFieldsTheirTargetsOfferAndAllOrNothing) {
    LessonControlPanel* panel = MakePanel(true, true);
    auto* info = GameObject::Create("Info")->AddComponent<SectionedInfoPanel>();
    auto* playerObject = GameObject::Create("Player");
    playerObject->AddComponent<engine::CharacterController>();
    auto* player = playerObject->AddComponent<PlayerController>();

    panel->ApplyPresetA(true);
    EXPECT_EQ(info->CharDelay + info->EndDelay + info->SentenceDelay + info->CommaDelay, 0.f);
    panel->ApplyPresetA(false);
    EXPECT_FLOAT_EQ(info->CharDelay, 0.02f);
    EXPECT_FLOAT_EQ(info->EndDelay, 1.f);
    EXPECT_FLOAT_EQ(info->SentenceDelay, 0.3f);
    EXPECT_FLOAT_EQ(info->CommaDelay, 0.15f);
    panel->ApplyPresetB(true);
    EXPECT_EQ(player->MoveSpeed, 8.f);
    EXPECT_EQ(player->TurnSpeed, 360.f);
    EXPECT_EQ(player->JumpSpeed, 10.f);
    panel->ApplyPresetB(false);
    EXPECT_EQ(player->MoveSpeed, 4.f);

    const std::vector<std::string_view> names{"MoveSpeed", "Gravity"};
    const std::vector<int32_t> values{1, 2};
    LessonControlPanel::SetIntFields<PlayerController>(player, names, values);
    EXPECT_EQ(player->MoveSpeed, 4.f) << "the known name before the unknown one is not set either";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string(LessonControlPanel::UnknownFieldLog) + "Gravity"));
    const std::vector<std::string_view> one{"MoveSpeed"};
    LessonControlPanel::SetIntFields<PlayerController>(player, one, values);
    EXPECT_EQ(player->MoveSpeed, 4.f);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, LessonControlPanel::FieldCountLog));
    LessonControlPanel::SetIntFields<PlayerController>(nullptr, one, std::span<const int32_t>(values).first(1));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, LessonControlPanel::NoPresetTargetLog));

    // The toggles apply them.
    auto* toggleObject = GameObject::Create("PresetB");
    panel->PresetToggleB = toggleObject->AddComponent<engine::Toggle>();
    panel->PresetToggleB->setIsOn(false);
    panel->Start();
    panel->PresetToggleB->setIsOn(true);
    EXPECT_EQ(player->TurnSpeed, 360.f);
}

const std::string Catalog = R"({"locatorId":"from-server","entries":[]})";

class StandaloneContentStart : public test::CoreTest, protected test::WithLocalService {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameSignals::ResetSignals();
        SceneTransitionHub::Reset();
        auto folder = serverDir.path() / "content" / "remote" / "windows";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "catalog.json") << Catalog;
        std::ofstream(folder / "catalog.hash") << engine::ContentHash::Of(Catalog);
        StartService([](server::Service& s) { ASSERT_TRUE(s.AddAccount("ann", "ann-Secret-41", true, {"course-a"})); });
        AppSettings::ContentServerUrl = service->BaseUrl() + "content/";
        // A learner signed in on an earlier run: the key is in the store, the profile on the service.
        AppSettings::WebBaseUrl = service->BaseUrl();
        AppSettings::Api = AppSettings::CreateApiClient();
        ASSERT_TRUE(SignInAs("ann", "ann-Secret-41"));
        UserData record;
        record.Profile.Id = "ann-profile";
        record.Profile.Points = 5;
        bool stored = false;
        AppSettings::PostAccountData(JsonBody::ToUtf8Json(record), [&](const std::vector<uint8_t>&) { stored = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return stored; }));
        UserDataStore::Data.reset();
        AppSettings::FullAccess = true;
    }
    void TearDown() override {
        service->Stop();
        UserDataStore::Data.reset();
        CoreTest::TearDown();
    }
};

TEST_F(StandaloneContentStart, ItMakesItsSettingsAndCourseRecordAndItsEarlyFramesReadNothing) {
    ASSERT_FALSE(AppSettings::Instance);
    int hubReady = 0, arrived = 0;
    SceneTransitionHub::HubReady.Add(engine::Action<>([&] { ++hubReady; }));
    SceneTransitionHub::SceneArrived.Add(engine::Action<>([&] { ++arrived; }));
    // The content scene's panel, with no hub root and no lesson controller.
    GameObject::Create("ControlPanel")->AddComponent<LessonControlPanel>();
    ContentDevBootstrap* helper = ContentDevBootstrap::Instance.get();
    ASSERT_NE(helper, nullptr);

    // Until the record has come, the tester keys read nothing and fail nothing.
    bool sawFrameWithoutRecord = false;
    ASSERT_TRUE(StepWhileWaiting([&] {
        if (!UserDataStore::Data) {
            sawFrameWithoutRecord = true;
            InputDevice::SetKey(KeyCode::V, !engine::Input::GetKey(KeyCode::V));
        }
        return arrived > 0;
    }));
    EXPECT_TRUE(sawFrameWithoutRecord);
    ASSERT_TRUE(AppSettings::Instance);
    EXPECT_EQ(AppSettings::Instance->gameObject(), helper->gameObject());
    EXPECT_EQ(hubReady, 1);
    EXPECT_EQ(arrived, 1);
    ASSERT_TRUE(UserDataStore::Data);
    const CourseProgress* course = UserDataStore::Data->Current();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->CourseKey, ContentDevBootstrap::DevCourseKey);
    EXPECT_EQ(course->CourseIndex, -1);
    EXPECT_EQ(course->Curriculum.Level1, 0);
    EXPECT_EQ(course->Curriculum.Level2, 0);
    EXPECT_EQ(course->Curriculum.Level3, -1);
    EXPECT_EQ(course->Curriculum.Level4, 0);
    EXPECT_EQ(course->Curriculum.LastExerciseMarks, 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << log.All();

    // Without a lesson controller V still reads nothing; the hub's controller makes it count.
    InputDevice::ReleaseKey(KeyCode::V);
    Tap(KeyCode::V);
    EXPECT_EQ(PointsCounter::Points(), 5);
    GameObject::Create("Lessons")->AddComponent<LessonController>();
    Tap(KeyCode::V);
    EXPECT_EQ(PointsCounter::Points(), 15);

    // A second start finds the same record.
    EXPECT_EQ(ContentDevBootstrap::EnsureCourse(), 0);
    EXPECT_EQ(UserDataStore::Data->Courses.size(), 1u);
}

} // namespace
