// Moves an object inside the current scene, to a spawn point or a place, with an optional fade.
#pragma once

#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "scene_components/travel_and_events/TravelSpawnPoint.h"

namespace lh {

class ScenePortal;

class SpawnTeleporter : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ObjectName = "SpawnTeleporter";
    static constexpr std::string_view NoTargetWarning = "A teleport has no target to move";

    bool isTeleporting = false;

    static SpawnTeleporter* Instance();
    static bool IsTeleporting();
    // To the spawn point of the portal's id, with fade; without a point only the search warning.
    static void TeleportToSpawn(ScenePortal* portal);
    // Without fade: the move happens at once. The transform's position is read now.
    static void TeleportTo(engine::GameObject* target, engine::Transform* destination);
    static void TeleportTo(engine::GameObject* target, engine::Vector3 position);
    static TravelSpawnPoint* FindSpawnPoint(TravelSpawnId id);

    // The rotation is never changed; a target gone by the move is a warning and no move.
    engine::Coroutine TeleportRoutine(engine::Ref<engine::GameObject> target, engine::Vector3 position, bool fade);

    void Awake() override;

private:
    static inline engine::Ref<SpawnTeleporter> instance_;
    static inline engine::ResetWithRuntime instanceReset_{instance_};
};

} // namespace lh
