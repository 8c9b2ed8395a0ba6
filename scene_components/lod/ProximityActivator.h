// Switches the objects of whole LOD groups off far from this object and on again near it, one
// group per short real-time pause; with activation off it sweeps every group back on.
#pragma once

#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "scene_components/lod/LodManager.h"

namespace lh {

class LodManager;
class RuntimeLodGroup;

class ProximityActivator : public engine::MonoBehaviour {
public:
    static constexpr float FirstWaitSeconds = 0.1f;
    static constexpr float PassSeconds = 0.2f;
    static constexpr float StepSeconds = 0.05f;
    static constexpr std::string_view NoManagerWarning =
        "ProximityActivator: there is no LOD manager object yet; trying again after every pass wait";

    // Per registered group: nothing to do, switch off, switch on, excluded.
    enum State : int { Idle = -1, SwitchOff = 0, SwitchOn = 1, Excluded = 2 };

    // Added to each group's cull distance to give its switching radius.
    float extraRadius = 10.f;
    // False: every registered group is switched on, one per step wait, on every pass.
    bool activationEnabled = true;
    // Read when the number of registered groups changes.
    std::vector<engine::Ref<RuntimeLodGroup>> excludedGroups;

    void Start() override;
    engine::Coroutine ActivationLoop();
    // One marking step over the registered groups, in one go (the pass's distance tests).
    void MarkGroups();
    const std::vector<int>& States() const { return states_; }
    LodManager* Registry() const { return registry_; }

private:
    bool IsExcluded(const RuntimeLodGroup* group) const;
    void MarkFromSlots(LodManager& registry, const engine::Vector3& here, size_t n);
    // Rebuilt only when the number of registered groups changes.
    void SizeStates();

    engine::Ref<LodManager> registry_;
    std::vector<int> states_;
};

} // namespace lh
