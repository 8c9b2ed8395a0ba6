// Lines its objects up along world x at a fixed spacing, whatever their parents.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

#include <vector>

namespace lh {

class ObjectRowLayout : public engine::MonoBehaviour {
public:
    int Spacing = 2;
    std::vector<engine::Ref<engine::GameObject>> Objects;

    void Start() override;
};

} // namespace lh
