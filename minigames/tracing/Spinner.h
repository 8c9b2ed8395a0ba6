// Turns its object continuously about an axis of its own space, on the smoothed frame time.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

class Spinner : public engine::MonoBehaviour {
public:
    bool spinning = true;
    float spinSpeed = 10.f; // degrees per second
    engine::Vector3 spinAxis{0, 0, 1};

    void Update() override {
        if (spinning) transform()->Rotate(spinAxis * spinSpeed * engine::Time::smoothDeltaTime(), engine::Space::Self);
    }

    // Copied by the clone of a live object (a dropping star keeps its spinner).
    engine::Component* AddCloneTo(engine::GameObject& copy) const override;
    void CopyFieldsTo(engine::Component& copy, const engine::CloneMap& map) const override;
};

} // namespace lh
