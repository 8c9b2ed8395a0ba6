/*
 * Turns the account answer into the stored user record in three checks: it must parse, hold an
 * account and hold a user. A failed check logs, raises Failed and returns without calling the
 * ready callback.
 */
#include "core/UserDataLoader.h"

#include "core/AppSettings.h"
#include "core/JsonBody.h"
#include "core/ServiceRecords.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"

namespace lh {

void UserDataLoader::Load(AppSettings* settings, engine::Action<> onReady) {
    AppSettings::FetchAccountData(WebApiClient::BytesCallback::Bound(
        settings, [settings, onReady](const std::vector<uint8_t>& bytes) { OnLoaded(bytes, settings, onReady); }));
}

void UserDataLoader::OnLoaded(const std::vector<uint8_t>& bytes, AppSettings* settings, engine::Action<> onReady) {
    auto answer = JsonBody::FromJsonBytes<AccountResponse>(bytes);
    if (!answer) {
        engine::Debug::LogError(std::string(UnreadableAnswerLog) + answer.error());
        Failed.Raise();
        return;
    }
    if (!answer->Account) {
        engine::Debug::LogError(NoAccountRecordLog);
        Failed.Raise();
        return;
    }
    // Going on without a record would leave every later reader (and save) without one.
    if (!answer->Account->User) {
        engine::Debug::LogError(NoUserRecordLog);
        Failed.Raise();
        return;
    }
    engine::Ref<AppSettings> owner(settings); // the ready callback may tear the settings down
    // Stored before the ready callback, so code run from there already finds the record.
    UserDataStore::SetData(std::make_shared<UserData>(std::move(*answer->Account->User)));
    if (onReady) onReady();
    AppSettings::ResetApiClient();
    // Set last, after the callback and the client reset, and only if the settings outlived the
    // callback.
    if (owner) owner->Ready = true;
}

} // namespace lh
