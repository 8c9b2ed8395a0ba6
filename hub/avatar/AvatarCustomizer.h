// The hub's avatar customiser: reads and writes the eight category values of the learner's avatar
// record and turns them into the avatar's look; also serves the option previews and swatches that
// the avatar panel lists.
#pragma once

#include "hub/avatar/AvatarCustomizerAccess.h"
#include "hub/avatar/AvatarOptionSet.h"
#include "hub/avatar/AvatarRig.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lh {

struct AvatarSelection;

class AvatarCustomizer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view InvalidAvatarCategoryMessage = "Avatar category must be between 0 and 7.";
    static constexpr int CategoryCount = 8;
    // Spawn indices of the level content spawner that dress the avatar on arrival.
    static constexpr int DefaultLookSpawnIndex = 8;
    static constexpr int SavedLookSpawnIndex = 9;

    // Previews for the first and for the second body set.
    AvatarOptionSet DefaultBodyIcons;
    AvatarOptionSet OtherBodyIcons;
    // Tone, face colour and part texture swatches.
    std::vector<engine::Color> Category3Colours = std::vector<engine::Color>(6);
    std::vector<engine::Color> Category6Colours = std::vector<engine::Color>(4);
    std::vector<engine::Color> Category7Colours = std::vector<engine::Color>(4);
    AvatarRig Rig;
    // Parents of unlocked accessories: the first for items flagged so, the second for the others.
    engine::Ref<engine::GameObject> FirstAccessoryParent;
    engine::Ref<engine::GameObject> SecondAccessoryParent;
    AvatarCustomizerAccess UnlockApplier;

    static inline engine::Ref<AvatarCustomizer> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override { Instance = this; }
    // Unlocked items first, then the saved look, then relocations are followed.
    void Start() override;
    void OnDestroy() override;

    // The avatar record of the signed-in learner. Before a record is loaded the look works on an
    // all-zero record of its own, which nothing saves.
    static AvatarSelection& Selections();
    static bool IsDefaultBody();

    // Both raise UnityException (InvalidAvatarCategoryMessage) for a category outside 0..7, before
    // anything is stored.
    int32_t GetSelection(int category) const;
    // Stores, raises DataChanged, then applies the look. Nothing is saved here.
    void SetSelection(int category, int32_t option);
    // Categories 1 to 7 back to 0, one SetSelection each; the body set stays.
    static void ResetParts();

    // After a move inside the hub: spawn index 8 shows the default look, 9 the saved one; any
    // index raises DataChanged afterwards.
    void OnPlayerRelocated();
};

} // namespace lh
