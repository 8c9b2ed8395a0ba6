// Steps through a list of objects with two keys, one shown at a time, and can spin a pivot.
#pragma once

#include "platform/input/KeyCode.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

#include <vector>

namespace lh {

class KeyObjectToggle : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::KeyCode nextKey = engine::KeyCode::D;
    engine::KeyCode previousKey = engine::KeyCode::A;
    bool spinPivot = false;
    engine::Ref<engine::GameObject> pivot;
    float spinDegreesPerFrame = 0.f;
    // The scene starts with the first object shown; the objects' states are never set up here.
    int currentIndex = 0;

    void Update() override;

private:
    void Show(int step);
};

} // namespace lh
