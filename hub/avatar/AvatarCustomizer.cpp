// The avatar customiser: the record's categories, their guard, and the looks on arrival.
#include "hub/avatar/AvatarCustomizer.h"

#include "core/GameSignals.h"
#include "core/SceneTransitionHub.h"
#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"
#include "platform/events/Action.h"
#include "platform/object/UnityException.h"

#include <string>

namespace lh {
namespace {

// Stands in while no user data is loaded. As a function-level static it is built on first use, and
// what is written to it stays until the reset below.
AvatarSelection& UnsavedRecord() {
    static AvatarSelection record;
    return record;
}
const engine::ResetWithRuntime unsavedRecordReset{[] { UnsavedRecord() = AvatarSelection{}; }};

// The record's field for a category (the record declares them 0, 5, 4, 1, 2, 3, 6, 7), or null.
int32_t* FieldOf(AvatarSelection& record, int category) {
    switch (category) {
    case 0: return &record.Category0;
    case 1: return &record.Category1;
    case 2: return &record.Category2;
    case 3: return &record.Category3;
    case 4: return &record.Category4;
    case 5: return &record.Category5;
    case 6: return &record.Category6;
    case 7: return &record.Category7;
    default: return nullptr;
    }
}

// Reads and writes both pass through this check, so a bad category throws before a field is
// touched. The reference points into the live record and should not be kept.
int32_t& CheckedField(int category) {
    int32_t* field = FieldOf(AvatarCustomizer::Selections(), category);
    if (!field) throw engine::UnityException(std::string(AvatarCustomizer::InvalidAvatarCategoryMessage));
    return *field;
}

} // namespace

AvatarSelection& AvatarCustomizer::Selections() {
    // Decided anew on each call: once user data is loaded, the same calls reach the profile's
    // record instead of the unsaved one.
    if (UserDataStore::Data) return UserDataStore::Data->Profile.Avatar;
    return UnsavedRecord();
}

bool AvatarCustomizer::IsDefaultBody() { return Selections().Category0 == 0; }

void AvatarCustomizer::Start() {
    // The saved look may index an unlocked outfit or accessory, so those must be in the lists
    // before the rig reads them; otherwise Apply would skip these steps with a warning.
    UnlockApplier.Initialize();
    Rig.Apply();
    SceneTransitionHub::PlayerTeleported.Add(engine::Action<>(this, &AvatarCustomizer::OnPlayerRelocated));
}

void AvatarCustomizer::OnDestroy() {
    SceneTransitionHub::PlayerTeleported.Remove(engine::Action<>(this, &AvatarCustomizer::OnPlayerRelocated));
    UnlockApplier.Shutdown();
    // Cleared only if it still points here, so a newer customiser that has taken over stays
    // registered.
    if (Instance.get() == this) Instance = nullptr;
}

int32_t AvatarCustomizer::GetSelection(int category) const { return CheckedField(category); }

void AvatarCustomizer::SetSelection(int category, int32_t option) {
    CheckedField(category) = option;
    // Raised before the look is applied: the unlock scan listens to this signal, so newly owned
    // items are in the lists by the time Apply indexes them.
    GameSignals::DataChanged->Raise();
    Rig.Apply();
}

void AvatarCustomizer::ResetParts() {
    for (int category = 1; category < CategoryCount; ++category) {
        // Looked up again on each pass, because the listeners run by the previous pass could have
        // removed the customiser.
        if (AvatarCustomizer* customizer = Instance.get()) {
            customizer->SetSelection(category, 0);
        } else {
            // No avatar to dress: the record and its listeners still learn of the change.
            CheckedField(category) = 0;
            GameSignals::DataChanged->Raise();
        }
    }
}

void AvatarCustomizer::OnPlayerRelocated() {
    const int spawnIndex = SceneTransitionHub::GetLevelSpawnIndex();
    // Any other spawn index leaves the look as it is.
    if (spawnIndex == DefaultLookSpawnIndex) Rig.ApplyDefaultLook();
    else if (spawnIndex == SavedLookSpawnIndex) Rig.Apply();
    GameSignals::DataChanged->Raise();
}

} // namespace lh
