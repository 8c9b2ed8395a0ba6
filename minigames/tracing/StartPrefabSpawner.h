// Places one instance of a prefab at its own x and y (at a fixed z, turned to face the camera) when
// the scene starts.
#pragma once

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"

namespace lh {

class StartPrefabSpawner : public engine::MonoBehaviour {
public:
    engine::Vector3 spawnPosition{0, 0, 0};
    std::shared_ptr<engine::Prefab> prefab;
    float spawnZ = -5.f;
    engine::Ref<engine::Transform> spawnParent;

    void Start() override;
};

} // namespace lh
