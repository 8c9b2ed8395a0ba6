// The sample town's relay corner at the west edge of the square: two posts that pass the signal relay
// on (the start, then step 2), and a lever whose progress flag opens the town gate, shown by an
// unlocked-object toggle that waits on the hub's flags.
#include "app/SampleScenes.h"

#include "core/GameSignals.h"
#include "core/ProgressFlags.h"
#include "core/SignalRelayChain.h"
#include "hub/UnlockedObjectToggle.h"
#include "hub/interactables/HubInteractable.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"

#include <string>

namespace lh::app {

namespace {

using engine::GameObject;

// A usable post with no lesson target (usable at any time) that raises `message` when used.
void Post(const std::string& name, engine::Vector3 position, const std::string& label, std::string message) {
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(position);
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->isTrigger = true;
    collider->center = {0, 1, 0};
    collider->size = {1, 2, 1};
    auto* post = go->AddComponent<HubInteractable>();
    post->Label = label;
    post->OnInteract.AddListener(engine::Action<>([message] { GameSignals::Message->Raise(message); }));
}

} // namespace

void SampleScenes::AddRelayCorner(engine::Transform& hubRoot) {
    GameObject::Create("RelayChain", &hubRoot)->AddComponent<SignalRelayChain>();
    Post("RelayStartPost", {-14, 0, 2}, "Start the relay", std::string(SignalRelayChain::ChainStartMessage));
    Post("RelayStepPost", {-14, 0, 6}, "Pass the relay on", std::string(SignalRelayChain::ChainStep2Message));
    Post("GateLever", {-14, 0, 10}, "Pull the lever",
         std::string(ProgressFlags::AddFlagPrefix) + ":" + std::string(TownGateFlag));

    GameObject* gate = GameObject::Create(std::string(TownGateName));
    gate->transform()->setPosition({-14, 0, 13});
    gate->SetActive(false);
    GameObject* toggleGo = GameObject::Create("TownGateToggle");
    toggleGo->SetActive(false);
    auto* toggle = toggleGo->AddComponent<UnlockedObjectToggle>();
    toggle->Target = gate;
    toggle->UnlockId = std::string(TownGateFlag);
    toggleGo->SetActive(true);
}

} // namespace lh::app
