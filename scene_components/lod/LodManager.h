// The registry on the scene's one LOD manager object: every group that started, in order, and the
// proximity activators. Destroyed groups stay listed; their handles read null.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class ProximityActivator;
class RuntimeLodGroup;

class LodManager : public engine::MonoBehaviour {
public:
    // The manager object's name: the first group that starts in play mode creates it.
    static constexpr std::string_view ObjectName = "Runtime LOD Manager";
    static constexpr std::string_view SecondActivatorWarning =
        "LodManager: more than one ProximityActivator is registered; each of them switches groups";

    std::vector<engine::Ref<RuntimeLodGroup>> groups;
    std::vector<engine::Ref<ProximityActivator>> activators;

    // Beside `groups`, entry for entry while both have the same length (else unused): what a marking
    // pass reads, kept in one array. A group clears its `group` as it is destroyed; `position` is its
    // object's world position as of the transform pose version `poseVersion`, `active` its object's
    // activeSelf as of GameObject::activeSelfChanges() `activeAt`.
    struct GroupSlot {
        RuntimeLodGroup* group = nullptr;
        engine::GameObject* gameObject = nullptr;
        uint64_t poseVersion = ~uint64_t{0};
        uint64_t activeAt = ~uint64_t{0};
        engine::Vector3 position{0, 0, 0};
        bool active = false;
    };
    std::vector<GroupSlot> slots;

    void RegisterActivator(ProximityActivator* activator);
};

} // namespace lh
