// The spawn point search.
#include "scene_components/travel_and_events/TravelSpawnPoint.h"

#include "platform/log/Debug.h"

namespace lh {

// Turns a spawn id into text and scans the spawn points of the loaded scenes for the first one
// carrying that id; the search uses the text only to word its warning when it comes back empty.
std::string TravelSpawnIdName(TravelSpawnId id) {
    switch (id) {
    case TravelSpawnId::Start: return "Start";
    case TravelSpawnId::Entrance: return "Entrance";
    case TravelSpawnId::Exit: return "Exit";
    case TravelSpawnId::Upstairs: return "Upstairs";
    case TravelSpawnId::Downstairs: return "Downstairs";
    case TravelSpawnId::Side: return "Side";
    case TravelSpawnId::Hidden: return "Hidden";
    }
    // The switch has no default, so a number cast from outside the enum, such as 9, falls through
    // to here and returns "9".
    return std::to_string(static_cast<int32_t>(id));
}

TravelSpawnPoint* TravelSpawnPoint::Find(TravelSpawnId id) {
    for (TravelSpawnPoint* point : engine::GameObject::FindObjectsOfType<TravelSpawnPoint>())
        if (point->spawnId == id) return point;
    engine::Debug::LogWarning(std::string(NotFoundPrefix) + TravelSpawnIdName(id) + std::string(NotFoundSuffix));
    return nullptr;
}

} // namespace lh
