/*
 * Keeps a single hub root alive across scenes and builds its shared helpers once, in the first
 * Awake.
 */
#include "core/GameManager.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

void GameManager::Awake() {
    if (Instance) {
        // At once, so none of the duplicate's other components start.
        engine::Object::DestroyImmediate(gameObject());
        return;
    }
    Instance = this;
    Toolbox = std::make_shared<HubToolbox>();
    Resources = std::make_shared<ResourceCatalog>(ResourceCatalog::ResourceCatalogPath);
    ApiHolder = std::make_shared<ApiClientHolder>();
    Roster = std::make_shared<CompanionRoster>();
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::Debug::Log(GameManagerReadyLog);
}

void GameManager::OnDestroy() {
    // A duplicate destroyed in Awake also comes through here and must not clear the first root's
    // slot.
    if (Instance.get() == this) Instance = nullptr;
}

void GameManager::Hide() {
    // Listeners run while the hub is still active; in Show they run before it becomes active
    // again.
    if (Hidden) Hidden();
    gameObject()->SetActive(false);
}

void GameManager::Show() {
    if (Shown) Shown();
    gameObject()->SetActive(true);
}

} // namespace lh
