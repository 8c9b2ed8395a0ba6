// The hub's panel of travel destinations. Here so far: the flag that marks a trip by vehicle from
// its departure until the arrival cutscene has ended; the panel itself comes with the travel menus.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class TravelPanel : public engine::MonoBehaviour {
public:
    bool ArrivingByVehicle = false;
};

} // namespace lh
