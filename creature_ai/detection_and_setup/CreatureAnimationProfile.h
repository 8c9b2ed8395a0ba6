// An authoring asset that holds one creature's animation settings: clip slots, speed multipliers,
// switches, a few integers and clip rows. The running system never reads it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/Resources.h"

namespace engine {
class AnimationClip;
}

namespace lh::creatures {

struct ProfileEmoteRow {
    ProfileEmoteRow(int32_t id, std::shared_ptr<engine::Object> object) : id(id), object(std::move(object)) {}
    int32_t id = 1;
    std::shared_ptr<engine::Object> object;
};

struct ProfileClipRow {
    ProfileClipRow(float speed, std::shared_ptr<engine::AnimationClip> clip) : speed(speed), clip(std::move(clip)) {}
    float speed = 1.f;
    std::shared_ptr<engine::AnimationClip> clip;
};

class CreatureAnimationProfile : public engine::ScriptableObject {
public:
    static constexpr size_t ClipSlotCount = 102;
    static constexpr size_t SpeedMultiplierCount = 83;
    static constexpr size_t SwitchCount = 20;
    static constexpr size_t ClipRowListCount = 10;

    using ScriptableObject::ScriptableObject;
    CreatureAnimationProfile() : ScriptableObject("CreatureAnimationProfile") { speedMultipliers.fill(1.f); }

    std::array<std::shared_ptr<engine::AnimationClip>, ClipSlotCount> clips;
    std::array<float, SpeedMultiplierCount> speedMultipliers{};
    std::array<bool, SwitchCount> switches{};
    std::array<int32_t, 7> settings{0, 0, 1, 0, 0, 0, 1};
    std::vector<ProfileEmoteRow> emoteRows;
    // The counterparts of attackClipRows01 .. attackClipRows10, in that order.
    std::array<std::vector<ProfileClipRow>, ClipRowListCount> attackClipRows;
};

} // namespace lh::creatures
