// Collected zones by name.
#include "scene_components/travel_and_events/TriggerZoneCollector.h"

#include "platform/object/GameObject.h"
#include "scene_components/travel_and_events/LayerTriggerZone.h"

namespace lh {

// Tallies zones under their object's name, so two different zones sharing a name raise the same
// count, and the lookups ask whether a name was met at all or often enough.
void TriggerZoneCollector::Collect(LayerTriggerZone* zone) {
    if (!engine::IsAlive(zone)) return;
    if (attachCollected) zone->transform()->SetParent(transform(), true);
    ++counts[zone->gameObject()->name()];
}

bool TriggerZoneCollector::HasCollected(std::string_view name) const { return counts.find(name) != counts.end(); }

bool TriggerZoneCollector::HasCollected(std::string_view name, int32_t minimumCount) const {
    auto it = counts.find(name);
    // The entry must exist first, so a name never collected fails even with a minimum of zero.
    return it != counts.end() && it->second >= minimumCount;
}

} // namespace lh
