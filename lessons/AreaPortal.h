// A passage between two areas of a hub scene (a stair, a door between wings): the guide line leads
// the learner to it when the target lies in another area.
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <cstdint>

namespace lh {

class AreaPortal : public engine::MonoBehaviour {
public:
    // AreaId values: the area the portal stands in and the one it leads to.
    int32_t Area = 0;
    int32_t LeadsTo = 0;
};

} // namespace lh
