// Spawns the learner's selected companion under the hub root, attached to the player, whenever
// the selection in the user record changes; scene travel warps it along with the player.
#pragma once

#include "hub/player/CompanionFollower.h"
#include "hub/player/PlayerController.h"
#include "lessons/UserData.h"
#include "platform/events/Action.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct CompanionEntry {
    std::string Id;
    std::shared_ptr<engine::Prefab> Prefab;
};

class CompanionSpawner : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ResetCompanionId = CompanionRecord::DefaultCompanionId;
    static constexpr std::string_view ResetCompanionMessage = "ResetCompanion";
    static constexpr std::string_view UnknownCompanionLog = "No companion is configured with the id: ";

    static inline engine::Ref<CompanionSpawner> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    std::vector<CompanionEntry> Companions;
    std::string CurrentId;
    engine::Ref<CompanionFollower> Spawned;
    engine::Ref<PlayerController> Player;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnDataChanged();
    void OnMessage(std::string text);
    // Only a companion whose agent is enabled moves.
    void WarpCompanion(const engine::Vector3& position);

private:
    void Spawn();

    engine::Action<> dataChangedHandler_;
    engine::Action<std::string> messageHandler_;
};

} // namespace lh
