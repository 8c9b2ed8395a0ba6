// One stroke of a traceable figure: its path and the markers shown at the path's two ends.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace lh {

class TraceShape : public engine::MonoBehaviour {
public:
    // Placed on the first and the last waypoint by the path (set in the prefab).
    engine::Ref<engine::Transform> StartMarker;
    engine::Ref<engine::Transform> EndMarker;
};

} // namespace lh
