// Marks an option object that brings its own part: while it is shown, part 0 is shown.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class AvatarPartMarker : public engine::MonoBehaviour {};

} // namespace lh
