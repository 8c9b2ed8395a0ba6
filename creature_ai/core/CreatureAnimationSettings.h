// The creature's animation clip slots, clip rows and animation counts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "creature_ai/core/CreatureRows.h"

namespace engine {
class AnimationClip;
}

namespace lh::creatures {

using ClipSlot = std::shared_ptr<engine::AnimationClip>;

// idleAnimationCount, which the idle index is drawn with, lives with the wandering. The clips
// compared with the playing one every frame lead.
struct CreatureAnimationSettings {
    ClipSlot currentClip;
    bool playingAttack = false;
    bool playingHitReaction = false;
    bool playingIdleAction = false;
    ClipSlot movementClipA, movementClipB, movementClipC, movementClipD, movementClipE;
    std::array<ClipSlot, 6> hitClips;
    std::array<ClipSlot, 10> idleActionClips;
    std::array<ClipSlot, 6> meleeAttackClips;
    std::array<ClipSlot, 3> rangedAttackClips;
    std::array<ClipSlot, 6> combatHitClips;
    std::array<ClipSlot, 6> rangedHitClips;
    ClipSlot combatIdleClip;
    ClipSlot requiredClip01, requiredClip02, requiredClip03, requiredClip04, requiredClip05, requiredClip06;
    ClipSlot requiredClip07, requiredClip08, requiredClip09, requiredClip10, requiredClip11, requiredClip12;
    ClipSlot clip01B, clip02B, clip03B, clip04B, clip05B, clip06B, clip07B;
    ClipSlot requiredClipC1, requiredClipC2, requiredClipC3, requiredClipC4, requiredClipC5, requiredClipC6;
    ClipSlot requiredClipC7, requiredClipC8, requiredClipC9, requiredClipC10, requiredClipC11;
    std::vector<ClipRow> attackClipRows01, attackClipRows02, attackClipRows03, attackClipRows04, attackClipRows05;
    std::vector<ClipRow> attackClipRows06, attackClipRows07, attackClipRows08, attackClipRows09, attackClipRows10;
    int32_t hitAnimationCount = 1;
    int32_t meleeHitAnimationCount = 1;
    int32_t rangedHitAnimationCount = 1;
    int32_t deathAnimationCount = 1;
    int32_t deathAnimationSeconds = 6;
    int32_t animatorCullingMode = 0; // 0 always animate, 1 cull update transforms
    std::vector<EmoteRow> emoteRows;
};

} // namespace lh::creatures
