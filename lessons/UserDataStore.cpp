/*
 * Keeps the learner's record and id for the session and posts them on a save. A record must be set
 * and its current course chosen before SaveProgress sends anything.
 */
#include "lessons/UserDataStore.h"

#include "core/AppSettings.h"
#include "core/JsonBody.h"
#include "core/SceneTransitionHub.h"
#include "lessons/SceneId.h"
#include "platform/log/Debug.h"

namespace lh {

void UserDataStore::SetData(std::shared_ptr<UserData> data) {
    Data = std::move(data);
    // An id already held wins over the record's own, and the next save writes it into the record.
    if (Token.empty() && Data) Token = Data->Profile.Id;
}

// A new record has no current course, so saves are refused until one is chosen.
void UserDataStore::CreateNewData() { Data = std::make_shared<UserData>(); }

void UserDataStore::ClearSession() {
    Data.reset();
    Token.clear();
}

void UserDataStore::SaveProgress() {
    if (!Data) {
        // A save scheduled before sign-in or after a restart: sending nothing beats erasing the stored record.
        engine::Debug::LogWarning(NoRecordToSaveLog);
        return;
    }
    CourseProgress* current = Data->Current();
    if (!current) {
        engine::Debug::LogWarning(NoCurrentCourseLog);
        return;
    }
    if (!Token.empty()) Data->Profile.Id = Token;
    if (auto name = SceneIds::NameOf(SceneTransitionHub::CurrentSceneIndex)) current->LastScene = std::string(*name);
    else engine::Debug::LogWarning(UnknownSceneLog);
    AppSettings::PostAccountData(JsonBody::ToUtf8Json(*Data), {});
}

} // namespace lh
