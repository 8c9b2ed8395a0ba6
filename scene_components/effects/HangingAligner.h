// Keeps a hanging object (a lamp, a sign) pointing straight down whatever its parent's tilt.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class HangingAligner : public engine::MonoBehaviour {
public:
    void Update() override;
};

} // namespace lh
