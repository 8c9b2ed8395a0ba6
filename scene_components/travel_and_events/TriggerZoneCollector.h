// Counts the trigger zones its object collected, by zone name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/object/MonoBehaviour.h"

namespace lh {

class LayerTriggerZone;

class TriggerZoneCollector : public engine::MonoBehaviour {
public:
    bool attachCollected = false; // parent each collected zone to this object (world pose kept)
    // Only grows: zone object name to how often one of that name was collected.
    std::map<std::string, int32_t, std::less<>> counts;

    virtual void Collect(LayerTriggerZone* zone);
    bool HasCollected(std::string_view name) const;
    bool HasCollected(std::string_view name, int32_t minimumCount) const;
};

} // namespace lh
