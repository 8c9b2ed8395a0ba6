// The button of a built-in scene that takes the learner back to the hub.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class BuiltInSceneExitButton : public engine::MonoBehaviour {
public:
    // Wires the button on this object to leave the built-in scene.
    void Start() override;
};

} // namespace lh
