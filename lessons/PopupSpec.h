// The popup that a lesson section, a lesson or a step carries, shown through the hub menu's queue.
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
    // The popup's icon; may be empty.
    std::shared_ptr<engine::Sprite> Payload;
};

} // namespace lh
