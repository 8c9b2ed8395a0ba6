/*
 * Brings up a content scene that was started on its own, then serves testers while it runs. Start
 * makes the settings object when there is none; its completion runs OnSettingsReady, which selects
 * a course record and raises two hub events. Update polls the keys each frame and holds back
 * points and the default choice until the record, its current course and the lesson controller all
 * exist. The static Instance keeps one helper in charge.
 */
#include "core/ContentDevBootstrap.h"

#include "core/AppSettings.h"
#include "core/SceneTransitionHub.h"
#include "lessons/LessonController.h"
#include "lessons/PointsCounter.h"
#include "lessons/UserDataStore.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

#include <algorithm>
#include <string>

namespace lh {

ContentDevBootstrap* ContentDevBootstrap::Create() {
    // One per run: a second would add its points and its choice a second time.
    if (ContentDevBootstrap* existing = Instance.get()) return existing;
    engine::GameObject* go = engine::GameObject::Create(std::string(DevObjectName));
    go->hideFlags = engine::HideFlags::HideAndDontSave;
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<ContentDevBootstrap>();
}

void ContentDevBootstrap::Awake() {
    // Claims the slot only when it is free, so the first helper stays the one that Create hands
    // back.
    if (!Instance) Instance = this;
}

void ContentDevBootstrap::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// The lookup comes first so that repeated calls add one record only. With two other courses
// stored, the new one is appended and 2 is returned; the next call finds it and returns 2 again.
int ContentDevBootstrap::EnsureCourse() {
    UserData* data = UserDataStore::Data.get();
    if (!data) {
        engine::Debug::LogWarning(NoRecordLog);
        return -1;
    }
    auto found = std::find_if(data->Courses.begin(), data->Courses.end(),
                              [](const CourseProgress& c) { return c.CourseKey == DevCourseKey; });
    if (found != data->Courses.end()) return static_cast<int>(found - data->Courses.begin());
    CourseProgress course;
    course.CourseKey = std::string(DevCourseKey);
    // The key is not in CourseTable, and -1 is what its IndexOf gives for such a key.
    course.CourseIndex = -1;
    data->Courses.push_back(std::move(course));
    return static_cast<int>(data->Courses.size()) - 1;
}

void ContentDevBootstrap::Start() {
    // Settings that already exist mean another start is in charge: no course is selected and no
    // event is raised here.
    if (AppSettings::Instance) return;
    AppSettings* settings = gameObject()->AddComponent<AppSettings>();
    settings->Initialize(engine::Action<>(this, &ContentDevBootstrap::OnSettingsReady));
}

void ContentDevBootstrap::OnSettingsReady() {
    // The course is selected before the events go out, so their listeners already find it current.
    if (UserData* data = UserDataStore::Data.get()) data->SetCurrent(EnsureCourse());
    else engine::Debug::LogWarning(NoRecordLog);
    SceneTransitionHub::HubReady.Raise();
    SceneTransitionHub::SceneArrived.Raise();
}

void ContentDevBootstrap::Update() {
    const bool tester = AppSettings::FullAccess;
    // Placed ahead of the checks below, so Escape needs neither a record nor a lesson controller.
    if (tester && EscapeExitsContent && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        SceneTransitionHub::ExitContentScene();

    // Started alone, the record comes later and there is no lesson controller; after a restart the
    // record may be gone again.
    UserData* data = UserDataStore::Data.get();
    if (!data || !data->Current() || !LessonController::Instance) return;
    if (tester && engine::Input::GetKeyDown(engine::KeyCode::V))
        PointsCounter::SetPoints(data->Profile.Points + TesterPoints);
    if (!ChoiceApplied) ApplyDefaultChoice();
}

void ContentDevBootstrap::ApplyDefaultChoice() {
    const LessonPosition* position = LessonController::Position();
    // Any other position leaves ChoiceApplied false, so Update tries again on the next frame.
    if (!position || position->Section != 1 || position->Lesson != 0) return;
    std::vector<ProfileItem>& variants = UserDataStore::Data->Profile.Choices.Variants;
    auto entry = std::find_if(variants.begin(), variants.end(),
                              [](const ProfileItem& item) { return item.Key == DevChoiceKey; });
    // An entry left empty takes the default in place: a second entry of the same key would never be read.
    if (entry == variants.end()) variants.push_back({std::string(DevChoiceKey), std::string(DefaultCompanionId)});
    else if (entry->Value.empty()) entry->Value = std::string(DefaultCompanionId);
    // Also set when the entry already had a value: that choice is kept and the search ends.
    ChoiceApplied = true;
}

} // namespace lh
