// The current learner's record in memory and its save to the web service.
#pragma once

#include "lessons/UserData.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class UserDataStore {
public:
    static constexpr std::string_view NoRecordToSaveLog = "No user record is loaded; nothing was saved.";
    static constexpr std::string_view NoCurrentCourseLog = "The user record has no current course; nothing was saved.";
    static constexpr std::string_view UnknownSceneLog =
        "The current scene has no hub scene name; the last scene is kept.";

    // None before sign-in.
    static inline std::shared_ptr<UserData> Data;
    static inline engine::ResetWithRuntime dataReset_{Data};
    // The learner's id, held apart from the record and written into it on every save.
    static inline std::string Token;
    static inline engine::ResetWithRuntime tokenReset_{Token};

    static void SetData(std::shared_ptr<UserData> data);
    static void CreateNewData();
    // Sends the whole record as the account-data update. A record that is absent or has no current
    // course is never sent: it would replace the stored one with less than it holds.
    static void SaveProgress();
    // A new sign-in begins: the last learner's record and id are forgotten before the next load.
    static void ClearSession();
};

} // namespace lh
