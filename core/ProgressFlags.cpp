/*
 * Keeps the flag list of the loaded user record in step with game messages. Both handlers listen
 * to the same signal and each raises Changed, even for a message that altered nothing, so
 * listeners must expect repeated calls and ask Has again.
 */
#include "core/ProgressFlags.h"

#include "core/GameSignals.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"

#include <algorithm>

namespace lh {

namespace {
// Looked up on each use because the record can be replaced or dropped; the pointer must not be
// kept.
std::vector<std::string>* Flags() { return UserDataStore::Data ? &UserDataStore::Data->Profile.Flags : nullptr; }
} // namespace

void ProgressFlags::Awake() { Instance = this; }

void ProgressFlags::Start() {
    GameSignals::Message->AddListener(engine::Action<std::string>(this, &ProgressFlags::OnRemoveMessage));
    GameSignals::Message->AddListener(engine::Action<std::string>(this, &ProgressFlags::OnAddMessage));
}

void ProgressFlags::OnDestroy() {
    GameSignals::Message->RemoveListener(engine::Action<std::string>(this, &ProgressFlags::OnRemoveMessage));
    GameSignals::Message->RemoveListener(engine::Action<std::string>(this, &ProgressFlags::OnAddMessage));
    // A newer instance that has already taken over stays registered.
    if (Instance.get() == this) Instance = nullptr;
}

bool ProgressFlags::Has(std::string_view flag) const {
    const std::vector<std::string>* flags = Flags();
    return flags && std::find(flags->begin(), flags->end(), flag) != flags->end();
}

void ProgressFlags::OnRemoveMessage(std::string message) {
    if (message.empty()) return;
    if (message.starts_with(RemoveFlagsPrefix)) {
        // The search runs from message to flag: "RemoveFlags:door12" removes "door12" and also
        // "door1".
        if (std::vector<std::string>* flags = Flags())
            std::erase_if(*flags, [&](const std::string& flag) { return message.find(flag) != std::string::npos; });
        else engine::Debug::LogWarning(NoRecordLog);
    }
    Changed.Raise();
}

void ProgressFlags::OnAddMessage(std::string message) {
    if (message.starts_with(AddFlagPrefix)) {
        // The second field of the message split at ':'.
        const size_t first = message.find(':');
        if (first != std::string::npos) {
            // For "AddFlag:door:2" the colons are at 7 and 12, giving the 4 characters "door";
            // without a second colon the rest is taken.
            const size_t second = message.find(':', first + 1);
            std::string flag =
                message.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            if (std::vector<std::string>* flags = Flags()) flags->push_back(std::move(flag));
            else engine::Debug::LogWarning(NoRecordLog);
        }
    }
    Changed.Raise();
}

} // namespace lh
