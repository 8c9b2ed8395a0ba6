// The last link of the start-up chain: reads the account data into the user record, then hands
// control back to whoever asked for the start-up.
#pragma once

#include "platform/events/Action.h"
#include "platform/events/Event.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lh {

class AppSettings;

class UserDataLoader {
public:
    static constexpr std::string_view UnreadableAnswerLog = "The account data could not be read: ";
    static constexpr std::string_view NoAccountRecordLog = "The account data holds no account record.";
    static constexpr std::string_view NoUserRecordLog = "The account data holds no user record.";

    // Raised when an answer arrived but could not be used (the start-up ends there).
    static inline engine::Event<> Failed;
    static inline engine::ResetWithRuntime failedReset_{[] { Failed.Clear(); }};

    // Fetches the account data; nothing further happens once `settings` is destroyed.
    static void Load(AppSettings* settings, engine::Action<> onReady);
    static void OnLoaded(const std::vector<uint8_t>& bytes, AppSettings* settings, engine::Action<> onReady);
};

} // namespace lh
