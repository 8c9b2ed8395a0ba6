#include "hub/UnlockedObjectToggle.h"

#include "core/ProgressFlags.h"
#include "lessons/UserDataStore.h"

namespace lh {

void UnlockedObjectToggle::OnEnable() {
    ProgressFlags* flags = ProgressFlags::Instance.get();
    if (flags && flags->Has(UnlockId)) {
        Refresh();
        return;
    }
    // Without the hub's flags there is nothing to wait on: the object keeps its scene state.
    if (!flags) return;
    flags->FlagsChanged().Add(engine::Action<>(this, &UnlockedObjectToggle::Refresh));
    waitingOn_ = flags;
}

void UnlockedObjectToggle::OnDisable() {
    if (ProgressFlags* flags = waitingOn_.get())
        flags->FlagsChanged().Remove(engine::Action<>(this, &UnlockedObjectToggle::Refresh));
    waitingOn_ = nullptr;
}

void UnlockedObjectToggle::Refresh() {
    const bool unlocked = UserDataStore::Data && UserDataStore::Data->IsUnlocked(UnlockId);
    if (engine::GameObject* target = Target.get()) target->SetActive(unlocked);
}

} // namespace lh
