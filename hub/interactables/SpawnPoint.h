// A door and landing place of a hub scene: it stands in one scene, leads to another, and holds the
// pose the player takes on arriving through it. Every enabled point is listed in SpawnPoint::All,
// in the order the points were enabled, for the arrival lookup (SceneTransitionHub::SpawnPointQuery).
#pragma once

#include "hub/interactables/HubInteractable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class SpawnPoint : public HubInteractable {
public:
    static constexpr std::string_view PromptPrefix = "Go to ";

    static inline std::vector<engine::Ref<SpawnPoint>> All;
    static inline engine::ResetWithRuntime allReset_{All};

    // The scene this point stands in and the scene it leads to (SceneId values).
    int32_t HomeScene = 0;
    int32_t LinkedScene = 0;
    int32_t SpawnId = 0;
    // A stored pose, not the point's own transform.
    engine::Vector3 SpawnPosition{};
    engine::Vector3 SpawnRotation{}; // Euler angles, degrees
    // The points of the same pair of scenes enabled before this one started; fixed at Start.
    std::vector<engine::Ref<SpawnPoint>> Twins;

    void OnEnable() override { All.emplace_back(this); }
    void OnDisable() override;
    void Start() override;

    // No use while a scene load runs, so a second use cannot start a second load.
    bool CanInteract() const override;
    std::string GetPromptText() const override;
    void OnFocusEnter() override;
    void OnFocusExit() override;
    // The door: its sound, then the linked scene, arriving at its door back to this scene.
    void Interact() override;
};

} // namespace lh
