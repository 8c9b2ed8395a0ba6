// One course button of the course picker: its name, picture, state text and button look.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <memory>

namespace lh {

class CourseEntryView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::TextLabel> NameText;
    engine::Ref<engine::Image> Picture;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::TextLabel> StateText;
    std::shared_ptr<engine::Sprite> OfferedButtonSprite;
    std::shared_ptr<engine::Sprite> LockedButtonSprite;
};

} // namespace lh
