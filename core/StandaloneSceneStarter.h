// Lets a hub-type scene run without the boot scene: when no hub root exists it makes the player,
// stands it at this object's pose, holds it still for a moment, and sets the frame pacing.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"

#include <memory>
#include <string_view>

namespace lh {

class StandaloneSceneStarter : public engine::MonoBehaviour {
public:
    static constexpr std::string_view StandalonePlayerName = "Player";
    static constexpr std::string_view NoPlayerPrefabLog = "The stand-alone scene start has no player prefab";
    // Real seconds the placed player is held still, so the controller does not fight the move.
    static constexpr float ReleaseDelay = 2.f;
    // Where the companion lands, from this object's position, along world x.
    static constexpr float CompanionOffsetX = 2.f;
    static constexpr int TargetFrameRate = 60;
    static constexpr int VSyncCount = 1;

    std::shared_ptr<engine::Prefab> PlayerPrefab;

    void Start() override;
};

} // namespace lh
