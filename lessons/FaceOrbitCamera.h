// A billboard: turns its object to look at the hub's orbit camera every frame.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class FaceOrbitCamera : public engine::MonoBehaviour {
public:
    void Update() override;
};

} // namespace lh
