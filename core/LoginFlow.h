// The sign-in: drives the form, talks to the web service, shows its errors, resumes a signed-in
// learner after a restart, and takes the learner from the chosen course into its hub scene.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class LoginForm;
class NamePanel;
class MessagePanel;
class CoursePicker;
class ProfileSync;
class ProfilePhotoPanel;
class WebApiClient;

class LoginFlow : public engine::MonoBehaviour {
public:
    static constexpr std::string_view LoginPrefKey = "lessonhub.login";
    static constexpr std::string_view ConnectionErrorMarker = "Cannot connect";
    static constexpr std::string_view InvalidKeyHeading = "Please sign in again";
    static constexpr std::string_view InvalidKeyDetail =
        "Your saved sign-in has expired. Enter your password to go on.";
    static constexpr std::string_view ConnectionErrorHeading = "No connection";
    static constexpr std::string_view ConnectionErrorDetail =
        "The service could not be reached. Check the connection and try again.";
    static constexpr std::string_view GeneralErrorHeading = "Something went wrong";
    static constexpr std::string_view GeneralErrorDetail =
        "The service sent an answer that could not be read. Please try again.";
    static constexpr std::string_view UnreadableErrorLog =
        "The sign-in failed with an answer that is no error message: ";
    static constexpr std::string_view NoUserRecordLog = "The course cannot start: no user record is loaded.";
    static constexpr std::string_view UnknownLastSceneLog =
        "The saved hub scene is unknown; the course starts at its start scene: ";
    static constexpr std::string_view UnknownCourseLog =
        "The course is not in the course table; it starts in the default course's scene: ";
    static constexpr std::string_view NoPhotoPanelLog =
        "No profile photo panel in the hub; the profile step is skipped.";

    engine::Ref<LoginForm> Form;
    engine::Ref<lh::NamePanel> NamePanel;
    engine::Ref<lh::MessagePanel> MessagePanel;
    engine::Ref<lh::CoursePicker> CoursePicker;
    engine::Ref<engine::GameObject> Cover;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void TryResumeSession();
    void Submit(const std::string& login, const std::string& password, bool remember, bool newProfile,
                bool useStoredKey);
    void OnRequestFailed(const std::string& errorText);
    void StartSession(const std::string& courseKey);
    void InitializeForCourse(const std::string& courseKey);
    static void LoadNewCourseScene(const std::string& courseKey);

    // An answer the sign-in cannot use: logged, and a message whose dismissal gives the form back.
    void ShowGeneralError(const std::string& logText);

    // The held answer of the sign-in in progress (none before an answer arrives).
    const std::shared_ptr<ProfileSync>& Sync() const { return sync_; }

private:
    void SetBusy();
    void OnMessageClosed();
    void DropCover();
    void OnAccountDataFailed();
    void OnCatalogSaveFailed();
    static void OnFirstArrival();
    static void OnReady(std::string courseKey);
    static void OnNewCourseLoaded();
    static void OnHubLoadedWithoutPose();
    static void EndProfileStep();

    static inline engine::Ref<engine::GameObject> pendingCover_;
    static inline engine::ResetWithRuntime pendingCoverReset_{pendingCover_};
    // The panel whose close ends the profile step of a new course.
    static inline engine::Ref<ProfilePhotoPanel> photoPanel_;
    static inline engine::ResetWithRuntime photoPanelReset_{photoPanel_};

    std::weak_ptr<WebApiClient> hookedClient_;
    engine::Action<> startedHook_;
    engine::Action<const std::string&> failedHook_;
    std::shared_ptr<ProfileSync> sync_;
};

} // namespace lh
