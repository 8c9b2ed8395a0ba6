// Sends the scene's mascot to this object's spot to speak a line there, or has it speak the line
// where it stands.
#pragma once

#include "exercises/HintCue.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class MascotSpotCue : public engine::MonoBehaviour {
public:
    engine::Ref<HintCue> Line;
    float Delay = 0.1f;
    float Hold = 0.8f;

    void PlayHere();
    void PlayLine();
};

} // namespace lh
