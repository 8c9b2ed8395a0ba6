/*
 * Lets the player travel between hub scenes through linked doors. Points leave the shared All list
 * when disabled, and Start searches that list for twins with the same pair of scenes, which then
 * light up together on focus. Interact starts the load and hands over lookups for the arrival
 * pose.
 */
#include "hub/interactables/SpawnPoint.h"

#include "core/AudioManager.h"
#include "core/SceneTransitionHub.h"
#include "lessons/SceneContentRegistry.h"

#include <algorithm>

namespace lh {

namespace {
const engine::Color Highlight{0.f, 1.f, 0.f, 1.f};
const engine::Color TwinPlain{1.f, 1.f, 1.f, 1.f};
} // namespace

void SpawnPoint::OnDisable() {
    // A point being destroyed already reads null through its handle: drop dead handles too.
    std::erase_if(All, [this](const engine::Ref<SpawnPoint>& p) { return !p || p.get() == this; });
}

void SpawnPoint::Start() {
    HubInteractable::Start();
    Twins.clear();
    for (const engine::Ref<SpawnPoint>& ref : All) {
        SpawnPoint* point = ref.get();
        // Both ids must match in the same order: a door from 1 to 2 is a twin of another from 1 to
        // 2, not of the return door from 2 to 1.
        if (point && point != this && point->HomeScene == HomeScene && point->LinkedScene == LinkedScene)
            Twins.emplace_back(point);
    }
}

bool SpawnPoint::CanInteract() const { return HubInteractable::CanInteract() && !SceneTransitionHub::IsLoading; }

std::string SpawnPoint::GetPromptText() const {
    return std::string(PromptPrefix) + SceneContentRegistry::GetSceneTitle(LinkedScene);
}

void SpawnPoint::OnFocusEnter() {
    if (material_) material_->setColor(Highlight);
    for (const engine::Ref<SpawnPoint>& twin : Twins)
        if (twin && twin->material_) twin->material_->setColor(Highlight);
}

void SpawnPoint::OnFocusExit() {
    if (material_) material_->setColor(savedColour_);
    for (const engine::Ref<SpawnPoint>& twin : Twins)
        if (twin && twin->material_) twin->material_->setColor(TwinPlain);
}

void SpawnPoint::Interact() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::SpawnDoor);
    // The lambdas hold the query by value and not this point, so they stay valid if the scene
    // change destroys it. The pose is looked up only when they are called.
    const SceneTransitionHub::SpawnPointQuery query{0, HomeScene, LinkedScene};
    SceneTransitionHub::LoadScene(
        LinkedScene, [query] { return query.GetPosition(); }, [query] { return query.GetRotation(); });
}

} // namespace lh
