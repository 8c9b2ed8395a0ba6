// One content of the moving-target screen: the label's text, the picture and the spoken prompt.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace lh {

struct TargetContent {
    std::string Text;
    std::shared_ptr<engine::Sprite> Picture;
    std::shared_ptr<engine::AudioClip> Voice;
};

} // namespace lh
