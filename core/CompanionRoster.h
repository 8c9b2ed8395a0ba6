// The companions the learner has unlocked and the one chosen, kept in the user record; every change
// raises GameSignals.DataChanged, which the companion spawner and the save follow.
#pragma once

#include "lessons/UserData.h"

#include <string>
#include <string_view>

namespace lh {

class CompanionRoster {
public:
    static constexpr std::string_view NoRecordLog = "No user record is loaded; the companion roster is not kept.";

    // The current learner's record; none before sign-in.
    CompanionRecord* Record() const;
    // Appends the id even when it is there already. Without a record nothing changes (logged).
    void Unlock(const std::string& id);
    // The selected id counts as unlocked.
    bool IsUnlocked(std::string_view id) const;
    void Select(const std::string& id);
};

} // namespace lh
