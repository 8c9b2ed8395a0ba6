// A numbered place in a scene where stand-alone travel puts its target, and the search for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/events/UnityEvent.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

enum class TravelSpawnId : int32_t {
    Start = 0,
    Entrance = 1,
    Exit = 2,
    Upstairs = 3,
    Downstairs = 4,
    Side = 5,
    Hidden = 6,
};

// The value's name; a value outside the seven reads as its number.
std::string TravelSpawnIdName(TravelSpawnId id);

class TravelSpawnPoint : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NotFoundPrefix = "No travel spawn point with the id ";
    static constexpr std::string_view NotFoundSuffix = " in the loaded scenes";

    TravelSpawnId spawnId = TravelSpawnId::Start;
    engine::Ref<engine::GameObject> target; // what travel moves here (normally the player)
    engine::UnityEvent<> onArrived;         // after a travel placed the target here

    // The first active point with the id, in find order; none: a warning (prefix, name, suffix).
    static TravelSpawnPoint* Find(TravelSpawnId id);
};

} // namespace lh
