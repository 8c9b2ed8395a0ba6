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
#include "scene_components/lod/LodGroupHot.h"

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
    // pass reads, kept in one array. `marks` are the group's (RuntimeLodGroup::MarksOf), cleared as the
    // group is destroyed; `position` is its object's world position and `active` its object's
    // activeSelf, for every slot whose group is live, as of the transform pose version
    // `slotsPoseVersion` and of GameObject::activeSelfChanges() `slotsActiveAt` (~0: not read since
    // the last slot was added).
    struct GroupSlot {
        const LodGroupMarks* marks = nullptr;
        engine::Vector3 position{0, 0, 0};
        bool active = false;
    };
    std::vector<GroupSlot> slots;
    std::vector<engine::GameObject*> slotObjects; // entry for entry beside `slots`
    uint64_t slotsPoseVersion = ~uint64_t{0};
    uint64_t slotsActiveAt = ~uint64_t{0};

    void AddSlot(const LodGroupMarks* marks, engine::GameObject* object) {
        slots.push_back(GroupSlot{marks});
        slotObjects.push_back(object);
        slotsPoseVersion = slotsActiveAt = ~uint64_t{0};
    }

    void RegisterActivator(ProximityActivator* activator);
};

} // namespace lh
