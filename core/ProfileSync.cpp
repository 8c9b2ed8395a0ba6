/*
 * Takes the service's account answer and leads the learner from it to a session. Text and byte
 * answers both end in Handle, which stores the answer and either asks for a name, after which
 * CreateProfile posts a new record, or goes straight to the course choice. A permitted course
 * starts the session through the login flow. The panel and request callbacks hold a shared pointer
 * to this object, so it must itself be owned by one, and each step stops quietly once the flow is
 * gone.
 */
#include "core/ProfileSync.h"

#include "core/AppSettings.h"
#include "core/CoursePicker.h"
#include "core/CourseTable.h"
#include "core/JsonBody.h"
#include "core/LoginFlow.h"
#include "core/LoginForm.h"
#include "core/MessagePanel.h"
#include "core/NamePanel.h"
#include "core/ServicePaths.h"
#include "core/UrlOpener.h"
#include "lessons/UserDataStore.h"
#include "platform/json/JsonUtility.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/text/StringUtil.h"

#include <algorithm>

namespace lh {

ProfileSync::ProfileSync(LoginFlow* flow, bool newProfile) : flow_(flow), newProfile_(newProfile) {}

void ProfileSync::OnLoginText(const std::string& text) {
    auto parsed = engine::JsonUtility::FromJson<AccountResponse>(text);
    if (!parsed) {
        if (flow_) flow_->ShowGeneralError(std::string(UnreadableAnswerLog) + parsed.error());
        return;
    }
    Handle(std::move(*parsed));
}

void ProfileSync::OnAccountBytes(const std::vector<uint8_t>& bytes) { OnLoginText(JsonBody::FromUtf8Bytes(bytes)); }

void ProfileSync::Handle(std::optional<AccountResponse> answer) {
    if (!flow_) return;
    if (answer) {
        // Key and access are stored before the account check, so they are updated even when the
        // answer holds no account record and an error is shown.
        AppSettings::SetAccountKey(answer->AccountKey);
        AppSettings::FullAccess = answer->FullAccess;
    }
    if (!answer || !answer->Account) {
        flow_->ShowGeneralError(std::string(NoAccountRecordLog));
        return;
    }
    // Kept only once the account is known to be present; the later steps test just answer_ and
    // then dereference Account on the strength of this.
    answer_ = std::move(answer);
    const auto& user = answer_->Account->User;
    const std::string profileId = user ? user->Profile.Id : std::string();
    // A profile id of blanks counts as none, and newProfile_ leads to the name panel even when the
    // account already has an id.
    if (!newProfile_ && !engine::StringUtil::IsNullOrWhiteSpace(profileId)) {
        ShowCourseChoice();
        return;
    }
    if (!flow_->NamePanel) return;
    flow_->NamePanel->Show(
        engine::Action<>::Bound(flow_.get(), [self = shared_from_this()] { self->CreateProfile(); }));
}

void ProfileSync::CreateProfile() {
    if (!flow_ || !answer_) return;
    UserData record;
    record.Profile.Id = UserDataStore::Token;
    // Set before the request is sent, so the later course check reads its flags from this new
    // record; the bytes of the reply are not used.
    answer_->Account->User = record;
    AppSettings::PostAccountData(
        JsonBody::ToUtf8Json(record),
        WebApiClient::BytesCallback::Bound(
            flow_.get(), [self = shared_from_this()](const std::vector<uint8_t>&) { self->ShowCourseChoice(); }));
}

void ProfileSync::ShowCourseChoice() {
    if (!flow_ || !answer_) return;
    engine::Debug::Log(CourseChoiceLog);
    auto& courses = answer_->Account->Courses;
    // Appended to the stored answer itself, so an account without courses still has one to choose.
    courses.push_back(std::string(CourseTable::DefaultCourseKey));
    if (!flow_->CoursePicker) return;
    auto self = shared_from_this();
    flow_->CoursePicker->Show(courses,
                              engine::Action<const std::string&>::Bound(
                                  flow_.get(), [self](const std::string& key) { self->OnCourseChosen(key); }),
                              engine::Action<>::Bound(flow_.get(), [self] { self->OnCoursePageChosen(); }));
}

std::pair<bool, std::string> ProfileSync::IsCourseAllowed(std::string_view courseKey,
                                                          const std::vector<std::string>& profileFlags) {
    if (AppSettings::FullAccess || courseKey == CourseTable::DefaultCourseKey) return {true, {}};
    // The flag opens every course; the key plays no part beyond the default course above.
    if (std::find(profileFlags.begin(), profileFlags.end(), CourseAccessFlag) != profileFlags.end()) return {true, {}};
    return {false, std::string(CourseLockedDetail)};
}

void ProfileSync::OnCourseChosen(const std::string& courseKey) {
    if (!flow_ || !answer_) return;
    static const std::vector<std::string> noFlags;
    const auto& user = answer_->Account->User;
    auto [allowed, message] = IsCourseAllowed(courseKey, user ? user->Profile.Flags : noFlags);
    if (!allowed) {
        // The picker stays open behind the message, so another course can be chosen.
        if (flow_->MessagePanel) flow_->MessagePanel->Show(std::string(CourseLockedHeading), message);
        return;
    }
    if (flow_->CoursePicker) flow_->CoursePicker->gameObject()->SetActive(false);
    flow_->StartSession(courseKey);
}

void ProfileSync::OnCoursePageChosen() {
    if (!flow_) return;
    UrlOpener::Open(AppSettings::WebBaseUrl + std::string(ServicePaths::CoursePagePath));
    if (flow_->Form) {
        // Makes the login form usable again, for a fresh sign-in after the visit to the course
        // page.
        flow_->Form->Busy = false;
        flow_->Form->gameObject()->SetActive(true);
    }
    if (flow_->CoursePicker) flow_->CoursePicker->gameObject()->SetActive(false);
}

} // namespace lh
