// One icon of the wrong-answer row: it shows its marked sprite once marked.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace lh {

class StepIcon : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> IconImage;
    std::shared_ptr<engine::Sprite> MarkedSprite;

    void MarkDone() {
        if (engine::Image* image = IconImage.get()) image->sprite = MarkedSprite;
    }
};

} // namespace lh
