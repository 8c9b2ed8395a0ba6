// Moves its object's scale towards a target scale at a fixed speed, once or back and forth between
// the target and the scale it had at start.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"

namespace lh {

class ScalePulse : public engine::MonoBehaviour {
public:
    bool playOnStart = false;
    bool playing = false;
    float pulseSpeed = 4.f; // scale units per second on each axis
    bool animateX = true;
    bool animateY = true;
    bool animateZ = true;
    engine::Vector3 targetScale{0, 0, 0};
    engine::Vector3 restScale{1, 1, 1};
    engine::Vector3 currentScale{1, 1, 1};
    engine::Vector3 goalScale{0, 0, 0};
    bool pingPong = false;

    void Start() override;
    void Update() override {
        if (playing) Step();
    }

    void Play() { playing = true; }
    // Back at the rest scale, not playing.
    void Stop();
    void Step();
};

} // namespace lh
