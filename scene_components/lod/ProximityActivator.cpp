/*
 * Runs one coroutine that waits for the LOD manager, registers with it and repeats passes until
 * the manager is gone. With activation on, a pass sizes the states, marks groups by distance, then
 * carries the marks out one at a time with a wait after each. states_ holds the marks between
 * those steps, index for index with the registry's groups. registry_ is tested again after waits,
 * since the manager can be destroyed during them.
 */
#include "scene_components/lod/ProximityActivator.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "scene_components/lod/LodManager.h"
#include "scene_components/lod/RuntimeLodGroup.h"

namespace lh {

void ProximityActivator::Start() { StartCoroutine(ActivationLoop()); }

bool ProximityActivator::IsExcluded(const RuntimeLodGroup* group) const {
    return std::any_of(excludedGroups.begin(), excludedGroups.end(), [&](const auto& g) { return g.get() == group; });
}

// The one place that writes Excluded. A rebuild drops marks not yet carried out; the marking that
// follows in the same pass sets them afresh.
void ProximityActivator::SizeStates() {
    const auto& groups = registry_->groups;
    if (states_.size() == groups.size()) return;
    states_.assign(groups.size(), Idle);
    for (size_t i = 0; i < groups.size(); ++i)
        if (RuntimeLodGroup* g = groups[i]; g && IsExcluded(g)) states_[i] = Excluded;
}

// Marks only groups whose activity disagrees with their distance, and leaves other states as they
// are. The slot path and the loop below must apply the same tests, since only the array lengths
// decide which of them runs.
void ProximityActivator::MarkGroups() {
    LodManager* registry = registry_;
    if (!registry) return;
    const auto& groups = registry->groups;
    const engine::Vector3 here = transform()->position();
    // This can be called without SizeStates before it, so the shorter length keeps both arrays in
    // range.
    const size_t n = std::min(groups.size(), states_.size());
    if (registry->slots.size() == groups.size() && registry->slotObjects.size() == groups.size()) {
        MarkFromSlots(*registry, here, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        if (states_[i] == Excluded) continue;
        RuntimeLodGroup* g = groups[i];
        if (!g || g->cullMode == LodCullMode::None || !g->HasEntries()) continue;
        engine::GameObject* go = g->gameObject();
        const float d = engine::Vector3::Distance(here, go->transform()->position());
        // With extraRadius 10 and cullDistance 270, r is 280: an active group at 281 is marked
        // off, an inactive one at exactly 280 on.
        const float r = extraRadius + g->cullDistance;
        if (d > r && go->activeSelf()) states_[i] = SwitchOff;
        else if (d <= r && !go->activeSelf()) states_[i] = SwitchOn;
    }
}

// The same marks from the manager's slot array: positions are read again only after a transform
// moved, activity flags only after one changed (then for every live slot, so that all stay current
// together), and the groups' settings from their marks (so the groups themselves are not touched).
void ProximityActivator::MarkFromSlots(LodManager& registry, const engine::Vector3& here, size_t n) {
    std::vector<LodManager::GroupSlot>& slots = registry.slots;
    const uint64_t version = engine::Transform::poseVersion();
    const uint64_t activity = engine::GameObject::activeSelfChanges();
    // AddSlot sets both stamps to ~0, so a newly added slot forces a full read here.
    if (registry.slotsPoseVersion != version || registry.slotsActiveAt != activity) {
        const bool poses = registry.slotsPoseVersion != version;
        const bool flags = registry.slotsActiveAt != activity;
        // Covers all slots and not just the first n, because the stamps vouch for the whole array.
        for (size_t i = 0; i < slots.size(); ++i) {
            LodManager::GroupSlot& slot = slots[i];
            // Null marks mean a destroyed group; its raw object pointer may dangle and is not
            // followed.
            if (!slot.marks) continue;
            engine::GameObject* go = registry.slotObjects[i];
            if (poses) slot.position = go->transform()->position();
            if (flags) slot.active = go->activeSelf();
        }
        registry.slotsPoseVersion = version;
        registry.slotsActiveAt = activity;
    }
    // Locals: nothing the loop calls may change them, which the compiler cannot see.
    int* states = states_.data();
    const LodManager::GroupSlot* slot = slots.data();
    const float extra = extraRadius;
    const engine::Vector3 at = here;
    for (size_t i = 0; i < n; ++i, ++slot) {
        if (states[i] == Excluded || !slot->marks) continue;
        const LodGroupMarks& marks = *slot->marks;
        if (marks.cullMode == LodCullMode::None || !marks.hasEntries) continue;
        const float d = engine::Vector3::Distance(at, slot->position);
        const float r = extra + marks.cullDistance;
        if (d > r && slot->active) states[i] = SwitchOff;
        else if (d <= r && !slot->active) states[i] = SwitchOn;
    }
}

engine::Coroutine ProximityActivator::ActivationLoop() {
    co_await engine::WaitForSecondsRealtime{FirstWaitSeconds};
    // The first group to start creates the manager object; until then there is nothing to switch.
    bool warned = false;
    for (;;) {
        if (engine::GameObject* manager = engine::GameObject::Find(LodManager::ObjectName))
            if (LodManager* registry = manager->GetComponent<LodManager>()) {
                registry_ = registry;
                registry->RegisterActivator(this);
                break;
            }
        if (!warned) engine::Debug::LogWarning(std::string(NoManagerWarning));
        warned = true;
        co_await engine::WaitForSecondsRealtime{PassSeconds};
    }
    co_await engine::WaitForSecondsRealtime{PassSeconds};

    for (;;) {
        LodManager* registry = registry_;
        if (!registry) co_return; // the manager object went with its scene
        if (!activationEnabled) {
            // The size is read on each turn because groups may register during a step wait.
            for (size_t i = 0; i < registry_->groups.size(); ++i) {
                RuntimeLodGroup* g = registry_->groups[i];
                if (!g) continue;
                // Excluded groups are switched on as well, and a group already on still takes its
                // wait: 100 live groups need about 5 seconds.
                g->gameObject()->SetActive(true);
                co_await engine::WaitForSecondsRealtime{StepSeconds};
                if (!registry_) co_return;
            }
        } else {
            SizeStates();
            MarkGroups();
            for (size_t i = 0; registry_ && i < std::min(registry_->groups.size(), states_.size()); ++i) {
                // A run of idle entries has no wait in it, so nothing else runs while it is passed over.
                const size_t n = std::min(registry_->groups.size(), states_.size());
                while (i < n && states_[i] == Idle) ++i;
                if (i == n) break;
                // An Excluded entry is not switched, but it does take the step wait below.
                const int state = states_[i];
                if (state == SwitchOff || state == SwitchOn) {
                    // The group may have been destroyed since it was marked. The mark is cleared
                    // either way, as marking itself never resets a state to Idle and the switch
                    // would be repeated on the next pass.
                    if (RuntimeLodGroup* g = registry_->groups[i]) g->gameObject()->SetActive(state == SwitchOn);
                    states_[i] = Idle;
                }
                co_await engine::WaitForSecondsRealtime{StepSeconds};
            }
            if (!registry_) co_return;
        }
        co_await engine::WaitForSecondsRealtime{PassSeconds};
    }
}

} // namespace lh
