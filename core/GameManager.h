// The hub root: kept across scene loads, it holds the hub's player, menu, shared resources and a
// web client of its own, and is hidden while a content scene is open.
#pragma once

#include "core/ApiClientHolder.h"
#include "core/CompanionRoster.h"
#include "core/ResourceCatalog.h"
#include "hub/player/PlayerController.h"
#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string_view>

namespace lh {

class HubMenuController;

// Stateless helpers the hub shares; nothing in it yet needs state.
struct HubToolbox {};

class GameManager : public engine::MonoBehaviour {
public:
    static constexpr std::string_view GameManagerReadyLog = "The hub root is ready.";

    engine::Ref<PlayerController> Player;
    engine::Ref<HubMenuController> Menu;
    std::shared_ptr<HubToolbox> Toolbox;
    std::shared_ptr<ApiClientHolder> ApiHolder;
    std::shared_ptr<ResourceCatalog> Resources;
    std::shared_ptr<CompanionRoster> Roster;
    engine::Action<> Shown;
    engine::Action<> Hidden;

    static inline engine::Ref<GameManager> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};
    static PlayerController* CurrentPlayer() {
        GameManager* manager = Instance.get();
        return manager ? manager->Player.get() : nullptr;
    }

    void Awake() override;
    void OnDestroy() override;
    void Hide();
    void Show();
};

} // namespace lh
