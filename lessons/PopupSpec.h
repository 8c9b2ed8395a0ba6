// One queued hub popup as lesson sections, lessons and steps carry it.
#pragma once

#include "core/PopupKind.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace lh {

struct PopupSpec {
    std::string Title;
    std::string Body;
    PopupKind Kind = PopupKind::Message;
    std::shared_ptr<engine::Sprite> Payload;
};

} // namespace lh
