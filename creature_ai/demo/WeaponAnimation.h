// Plays a first-person weapon's legacy attack, walk and idle clips from the same input as the player.
#pragma once

#include <string>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Animation;
}

namespace lh::creatures {

class WeaponAnimation : public engine::MonoBehaviour {
public:
    static constexpr float WalkSpeed = 0.65f;
    static constexpr float RunSpeed = 1.f;
    static constexpr float IdleSpeed = 0.5f;

    std::string attackClipName, walkClipName, idleClipName; // set to the weapon's clip names in Start
    engine::Ref<engine::Animation> legacyAnimation;

    void Start() override;
    void Update() override;
};

} // namespace lh::creatures
