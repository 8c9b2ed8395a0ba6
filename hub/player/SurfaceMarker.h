// Declares the kind of ground an object is, for the surface sounds (0..6 have sounds of their own).
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <cstdint>

namespace lh {

class SurfaceMarker : public engine::MonoBehaviour {
public:
    int32_t Kind = 0;
};

} // namespace lh
