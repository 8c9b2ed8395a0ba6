// What a sequenced match hands one piece and its item: the piece's picture and both voices.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace lh {

struct MatchContent {
    std::shared_ptr<engine::Sprite> Picture;
    std::shared_ptr<engine::AudioClip> PieceVoice;
    std::shared_ptr<engine::AudioClip> TargetVoice;
};

} // namespace lh
