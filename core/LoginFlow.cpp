/*
 * Carries a sign-in from the form, or from a stored key, to a loaded hub scene. Submit drops the
 * old session and sends the request, and a ProfileSync takes the reply. StartSession raises the
 * cover and initializes the settings, after which OnReady picks the scene from the learner's
 * progress. The loading paths meet in EndProfileStep, which saves and raises HubReady. Steps from
 * OnReady on are static and share the pending cover and photo panel, so they do not need this
 * object to outlive the scene change. Failures drop the cover and show a message, whose closing
 * gives the form back.
 */
#include "core/LoginFlow.h"

#include "core/AppSettings.h"
#include "core/CoroutineRunner.h"
#include "core/CoursePicker.h"
#include "core/CourseTable.h"
#include "core/JsonBody.h"
#include "core/LoginForm.h"
#include "core/MessagePanel.h"
#include "core/NamePanel.h"
#include "core/ProfileSync.h"
#include "core/SceneSwitcher.h"
#include "core/SceneTransitionHub.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "core/UserDataLoader.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "lessons/SceneId.h"
#include "lessons/UserDataStore.h"
#include "platform/json/JsonUtility.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/StringUtil.h"

namespace lh {

using engine::StringUtil;

namespace {

// The position in Names is the scene's number. The match is exact, and an unknown name gives
// nothing, leaving the fallback to the caller.
std::optional<int> ParseSceneId(std::string_view name) {
    for (size_t i = 0; i < SceneIds::Names.size(); ++i)
        if (SceneIds::Names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

// The course's start scene; the default course's for a key the table does not hold.
int StartSceneIndexOf(const std::string& courseKey) {
    if (auto scene = CourseTable::StartSceneOf(courseKey)) return static_cast<int>(*scene);
    engine::Debug::LogWarning(std::string(LoginFlow::UnknownCourseLog) + courseKey);
    // Dereferenced without a test, so the table must hold an entry for DefaultCourseKey.
    return static_cast<int>(*CourseTable::StartSceneOf(CourseTable::DefaultCourseKey));
}

} // namespace

void LoginFlow::Awake() {
    if (!AppSettings::Api) AppSettings::CreateApiClient();
    auto client = AppSettings::Api;
    hookedClient_ = client;
    // Both hooks are kept as members so that OnDestroy can compare them with what the client holds
    // by then.
    startedHook_ = engine::Action<>(this, &LoginFlow::SetBusy);
    failedHook_ = engine::Action<const std::string&>(this, &LoginFlow::OnRequestFailed);
    client->RequestStarted = startedHook_;
    client->RequestFailed = failedHook_;
    UserDataLoader::Failed.Add(engine::Action<>(this, &LoginFlow::OnAccountDataFailed));
    AppSettings::CatalogSaveFailed.Add(engine::Action<>(this, &LoginFlow::OnCatalogSaveFailed));

    if (MessagePanel) MessagePanel->Closed = engine::Action<>(this, &LoginFlow::OnMessageClosed);
    const std::string remembered = engine::PlayerPrefs::GetString(LoginPrefKey, "");
    if (Form) Form->Setup(remembered, LoginForm::SubmitHandler(this, &LoginFlow::Submit));
}

// Runs after Awake, so the request hooks and failure handlers are in place before a resumed
// session sends anything.
void LoginFlow::Start() { TryResumeSession(); }

void LoginFlow::OnDestroy() {
    // Only the client hooked in Awake, and only hooks that are still ours.
    if (auto client = hookedClient_.lock()) {
        if (client->RequestStarted == startedHook_) client->RequestStarted = {};
        if (client->RequestFailed == failedHook_) client->RequestFailed = {};
    }
    // An action built anew from the same object and method equals the one added, so it need not be
    // stored.
    UserDataLoader::Failed.Remove(engine::Action<>(this, &LoginFlow::OnAccountDataFailed));
    AppSettings::CatalogSaveFailed.Remove(engine::Action<>(this, &LoginFlow::OnCatalogSaveFailed));
}

void LoginFlow::SetBusy() {
    if (Form) Form->Busy = true;
}

void LoginFlow::OnMessageClosed() {
    if (!Form) return;
    Form->Busy = false;
    // A resumed session hid the form; without this a failed resume would leave the learner nothing
    // to sign in with.
    Form->gameObject()->SetActive(true);
}

void LoginFlow::TryResumeSession() {
    if (engine::PlayerPrefs::GetString(SceneSwitcher::ResumePrefKey, "") != SceneSwitcher::ResumeValue) return;
    // Deleted before the attempt, so a resume that fails is not tried again at the next start.
    engine::PlayerPrefs::DeleteKey(SceneSwitcher::ResumePrefKey);
    if (Form) Form->gameObject()->SetActive(false);
    // Remember is false here, which keeps the empty login from overwriting the stored one.
    Submit("", "", false, false, true);
}

void LoginFlow::Submit(const std::string& login, const std::string& password, bool remember, bool newProfile,
                       bool useStoredKey) {
    // Stored before the request goes out, so the login is remembered even if the sign-in fails.
    if (remember) engine::PlayerPrefs::SetString(LoginPrefKey, login);
    // The last learner's record and id must not leak into this sign-in.
    UserDataStore::ClearSession();
    auto sync = std::make_shared<ProfileSync>(this, newProfile);
    sync_ = sync;
    if (useStoredKey) {
        // The callback holds its own shared pointer, so the sync lives until the reply even if
        // another Submit replaces sync_. The stored key skips the login request and goes straight
        // to the account data.
        AppSettings::FetchAccountData(WebApiClient::BytesCallback::Bound(
            this, [sync](const std::vector<uint8_t>& bytes) { sync->OnAccountBytes(bytes); }));
        return;
    }
    LoginRequest request{login, password};
    AppSettings::Api->PostJson(
        WebApiClient::BuildUrl(ServicePaths::LoginPath), JsonBody::ToUtf8Json(request),
        WebApiClient::TextCallback::Bound(this, [sync](const std::string& text) { sync->OnLoginText(text); }));
}

// Tests run from the most specific to the most general: invalid key, no connection, a readable
// error record, then anything else. Each branch drops the cover before its message, which would
// otherwise appear with the cover still up.
void LoginFlow::OnRequestFailed(const std::string& errorText) {
    if (StringUtil::Contains(errorText, ServicePaths::InvalidKeyMarker)) {
        if (Form) Form->ClearRemembered({});
        else AppSettings::SetAccountKey(std::nullopt);
        DropCover();
        if (MessagePanel) MessagePanel->Show(std::string(InvalidKeyHeading), std::string(InvalidKeyDetail));
        return;
    }
    // The engine words connection errors in many ways (refused, unresolved, insecure, timed out):
    // the client says which failures were one.
    const auto client = hookedClient_.lock();
    // If the client is gone, the marker in the text decides alone.
    if (StringUtil::Contains(errorText, ConnectionErrorMarker) || (client && client->FailedToConnect())) {
        DropCover();
        if (MessagePanel) MessagePanel->Show(std::string(ConnectionErrorHeading), std::string(ConnectionErrorDetail));
        return;
    }
    auto error = engine::JsonUtility::FromJson<ErrorResponse>(errorText);
    // Text that parses but has neither heading nor detail counts as unreadable, since its message
    // would be blank. One of the two is enough to show it.
    if (!error || (error->Heading.empty() && error->Detail.empty())) {
        ShowGeneralError(std::string(UnreadableErrorLog) + errorText);
        return;
    }
    DropCover();
    if (MessagePanel) MessagePanel->Show(error->Heading, error->Detail);
}

void LoginFlow::ShowGeneralError(const std::string& logText) {
    engine::Debug::LogError(logText);
    DropCover();
    if (MessagePanel) MessagePanel->Show(std::string(GeneralErrorHeading), std::string(GeneralErrorDetail));
}

void LoginFlow::OnAccountDataFailed() { ShowGeneralError(std::string(UserDataLoader::NoAccountRecordLog)); }

void LoginFlow::OnCatalogSaveFailed() {
    // Logged where it failed; here the learner hears of it and gets the form back.
    DropCover();
    if (MessagePanel) MessagePanel->Show(std::string(GeneralErrorHeading), std::string(GeneralErrorDetail));
}

// Does nothing when no cover is pending, so failure paths can call it at any stage. The arrival
// handler goes with the cover, leaving none behind for a later sign-in.
void LoginFlow::DropCover() {
    if (!pendingCover_) return;
    SceneTransitionHub::SceneArrived.Remove(engine::Action<>(&LoginFlow::OnFirstArrival));
    engine::Object::Destroy(pendingCover_.get());
    pendingCover_ = nullptr;
}

void LoginFlow::StartSession(const std::string& courseKey) {
    if (Cover) {
        // The cover has to outlast the scene it was made in, as it is removed only on arrival in
        // the next one.
        engine::Object::DontDestroyOnLoad(Cover.get());
        Cover->SetActive(true);
        pendingCover_ = Cover;
        SceneTransitionHub::SceneArrived.Add(engine::Action<>(&LoginFlow::OnFirstArrival));
    }
    // Comes last, so that a failure or an arrival during initialization finds the cover already
    // recorded.
    InitializeForCourse(courseKey);
}

void LoginFlow::OnFirstArrival() {
    SceneTransitionHub::SceneArrived.Remove(engine::Action<>(&LoginFlow::OnFirstArrival));
    if (pendingCover_) engine::Object::Destroy(pendingCover_.get());
    pendingCover_ = nullptr;
}

void LoginFlow::InitializeForCourse(const std::string& courseKey) {
    if (!AppSettings::Instance) {
        engine::Debug::LogError("No settings object; the course cannot start.");
        return;
    }
    // A new sign-in reads its own account data: the record of an earlier session in this process
    // was dropped at submit, so the settings must not answer "ready" with nothing loaded.
    if (!UserDataStore::Data) AppSettings::Instance->Ready = false;
    // The key is captured by value because the callback may run after this call has returned.
    AppSettings::Instance->Initialize(engine::Action<>([courseKey] { OnReady(courseKey); }));
}

void LoginFlow::OnReady(std::string courseKey) {
    auto data = UserDataStore::Data;
    if (!data) {
        engine::Debug::LogError(NoUserRecordLog);
        return;
    }
    // The first course with the key wins. It is made current before the load, so that code in the
    // arriving scene reads the right course.
    for (size_t i = 0; i < data->Courses.size(); ++i) {
        if (data->Courses[i].CourseKey != courseKey) continue;
        data->SetCurrent(static_cast<int>(i));
        const CourseProgress& course = data->Courses[i];
        if (auto scene = ParseSceneId(course.LastScene)) {
            // The player is placed at the saved pose; the profile step ends once it is.
            SceneTransitionHub::LoadSceneAt(*scene, course.PlayerPosition, course.PlayerRotation,
                                            engine::Action<>(&LoginFlow::EndProfileStep));
            return;
        }
        engine::Debug::LogWarning(std::string(UnknownLastSceneLog) + course.LastScene);
        // With an unknown scene name the saved pose has no scene to belong to, so the course's
        // start scene is loaded without it.
        SceneTransitionHub::LoadSceneRoutine(StartSceneIndexOf(courseKey),
                                             engine::Action<>(&LoginFlow::OnHubLoadedWithoutPose));
        return;
    }

    CourseProgress course;
    course.CourseKey = courseKey;
    course.CourseIndex = CourseTable::IndexOf(courseKey);
    course.LastScene = std::string(*SceneIds::NameOf(StartSceneIndexOf(courseKey)));
    // The course's index doubles as its first section: a course at index 2 begins in section 2.
    // OnNewCourseLoaded relies on this to tell whether the photo step applies.
    course.Position.Section = course.CourseIndex;
    data->Courses.push_back(std::move(course));
    // The new entry is the last one: with three courses after the push, the current index is 2.
    data->SetCurrent(static_cast<int>(data->Courses.size()) - 1);
    LoadNewCourseScene(courseKey);
}

void LoginFlow::LoadNewCourseScene(const std::string& courseKey) {
    const CourseProgress* current = UserDataStore::Data ? UserDataStore::Data->Current() : nullptr;
    if (!current) {
        engine::Debug::LogError(NoUserRecordLog);
        return;
    }
    // The argument of value_or is evaluated even when the name parses, so an unknown course key
    // logs its warning here in either case.
    int scene = ParseSceneId(current->LastScene).value_or(StartSceneIndexOf(courseKey));
    SceneTransitionHub::LoadSceneRoutine(scene, engine::Action<>(&LoginFlow::OnNewCourseLoaded));
}

void LoginFlow::OnNewCourseLoaded() {
    // Takes the cover away through OnFirstArrival. This callback announces the arrival itself, as
    // OnHubLoadedWithoutPose does, before the profile step goes on.
    SceneTransitionHub::SceneArrived.Raise();
    SceneTransitionHub::IsLoading = false;
    const CourseProgress* current = UserDataStore::Data ? UserDataStore::Data->Current() : nullptr;
    // Courses that begin past section 0 go without the photo step.
    if (current && current->Position.Section != 0) {
        EndProfileStep();
        return;
    }
    ProfilePhotoPanel* panel = ProfilePhotoPanel::Instance.get();
    if (!panel) {
        engine::Debug::Log(NoPhotoPanelLog);
        // Without a panel no close event would come, so the step is ended here; otherwise progress
        // would stay unsaved and HubReady unraised.
        EndProfileStep();
        return;
    }
    // Remembered so that EndProfileStep can take its handler off this same panel.
    photoPanel_ = panel;
    const engine::Action<> end(&LoginFlow::EndProfileStep);
    // Once, even when an earlier sign-in of this process left its step open on the same panel.
    panel->Closed.Remove(end);
    panel->Closed.Add(end);
    panel->Open();
}

void LoginFlow::OnHubLoadedWithoutPose() {
    SceneTransitionHub::SceneArrived.Raise();
    SceneTransitionHub::IsLoading = false;
    EndProfileStep();
}

void LoginFlow::EndProfileStep() {
    // Later closes of the panel are the learner's own business, not the end of a sign-in.
    if (ProfilePhotoPanel* panel = photoPanel_.get())
        panel->Closed.Remove(engine::Action<>(&LoginFlow::EndProfileStep));
    // Already empty on the paths that opened no panel, where the removal above is skipped.
    photoPanel_ = nullptr;
    // Saved before HubReady, so the new or reselected course is handed to the store before
    // listeners start to act on it.
    UserDataStore::SaveProgress();
    SceneTransitionHub::HubReady.Raise();
}

} // namespace lh
