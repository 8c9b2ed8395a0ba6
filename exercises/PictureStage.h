// One stage of a picture stage exercise: its background, the picture it reveals, a third picture
// shown at its end, the clip spoken when it is solved, and one sprite per picture to match.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace lh {

struct PictureStage {
    // The stage's label in the scene; the screen does not read it.
    std::string Label;
    std::shared_ptr<engine::Sprite> BackgroundSprite;
    std::shared_ptr<engine::Sprite> RevealSprite;
    std::shared_ptr<engine::Sprite> ExtraSprite;
    std::shared_ptr<engine::AudioClip> Clip;
    // In picture order; each names its piece and its picture.
    std::vector<std::shared_ptr<engine::Sprite>> PieceSprites;
};

} // namespace lh
