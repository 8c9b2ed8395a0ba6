// A pool of copies of one prefab: handed out under a parent, kept under the pool when returned,
// never destroyed.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class GameObjectPool : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoPrefabLog = "GameObjectPool: no prefab to copy";

    std::shared_ptr<engine::Prefab> Prefab;
    // Last in, first out.
    std::vector<engine::Ref<engine::GameObject>> Free;

    // The last returned copy still alive, else a new one; placed under `parent` at its local pose.
    engine::GameObject* Get(engine::Transform* parent);
    // Keeps `object` for later; one already held is not held twice.
    void Return(engine::GameObject* object);
};

} // namespace lh
