// The registry on the scene's one LOD manager object: every group that started, in order, and the
// proximity activators. Destroyed groups stay listed; their handles read null.
#pragma once

#include <string_view>
#include <vector>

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

    void RegisterActivator(ProximityActivator* activator);
};

} // namespace lh
