// One picture of the connect-the-dots screens: its dots in drawing order and the images that show
// it once its dots are joined.
#pragma once

#include "exercises/DraggableItem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

#include <memory>
#include <vector>

namespace lh {

class DotPicture : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<DraggableItem>> Dots;
    // Faded out when the dots are joined.
    engine::Ref<engine::Image> OutlineImage;
    // Faded in second, after FilledImage.
    engine::Ref<engine::Image> ColorImage;
    engine::Ref<engine::Image> FilledImage;
    // The surface the paint screen colours; it carries a Button.
    engine::Ref<engine::Image> PaintImage;
    // Faded out before the next picture.
    engine::Ref<engine::Graphic> Caption;
    engine::Ref<engine::Animator> Animator;
    std::shared_ptr<engine::AudioClip> NameClip;
};

} // namespace lh
