// The paddle game's sounds: clip k of the shared SfxPlayer, played once on its effects source.
#pragma once

#include "core/SfxPlayer.h"

namespace lh::paddle_ball {

// Clip 1 to 6; nothing without a player in the scene.
inline void PlayClip(int k) {
    if (SfxPlayer* player = SfxPlayer::Instance.get(); player && k >= 1 && k <= 6)
        player->PlayOneShot(player->Clips[static_cast<size_t>(k - 1)]);
}

} // namespace lh::paddle_ball
