// The scripted vehicle trip of a hub scene. Here so far: the arrival's wait for the end of the
// scene load and its closing step, which ends the trip by vehicle; the camera rig, vehicle curve,
// shake and particles come with the travel sequence.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class TravelCutscene : public engine::MonoBehaviour {
public:
    void PlayArrival();

private:
    engine::Coroutine Arrival();
};

} // namespace lh
