// Collects the children of its object into a list, in sibling order, for scene wiring.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

#include <vector>

namespace lh {

class ChildListCollector : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Transform>> Children;

    // Appends; the list is not cleared first.
    void Collect() {
        engine::Transform* own = transform();
        for (int i = 0; i < own->childCount(); ++i) Children.emplace_back(own->GetChild(i));
    }
};

} // namespace lh
