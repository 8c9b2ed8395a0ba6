/*
 * Keeps no state of its own: each call looks the record up again, and both writers change it
 * before they raise the signal, so listeners read the new value.
 */
#include "core/CompanionRoster.h"

#include "core/GameSignals.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"

#include <algorithm>

namespace lh {

CompanionRecord* CompanionRoster::Record() const {
    return UserDataStore::Data ? &UserDataStore::Data->Profile.Companions : nullptr;
}

void CompanionRoster::Unlock(const std::string& id) {
    CompanionRecord* record = Record();
    if (!record) {
        engine::Debug::LogWarning(NoRecordLog);
        return;
    }
    record->UnlockedIds.push_back(id);
    GameSignals::DataChanged->Raise();
}

bool CompanionRoster::IsUnlocked(std::string_view id) const {
    const CompanionRecord* record = Record();
    if (!record) return false;
    // Select does not check or extend UnlockedIds, so the chosen id may be absent from the list
    // and is tested first.
    if (record->SelectedId == id) return true;
    return std::find(record->UnlockedIds.begin(), record->UnlockedIds.end(), id) != record->UnlockedIds.end();
}

void CompanionRoster::Select(const std::string& id) {
    CompanionRecord* record = Record();
    if (!record) {
        engine::Debug::LogWarning(NoRecordLog);
        return;
    }
    record->SelectedId = id;
    GameSignals::DataChanged->Raise();
}

} // namespace lh
