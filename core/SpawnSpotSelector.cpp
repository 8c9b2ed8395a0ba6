/*
 * Runs the reward trip as a chain of callbacks, each starting the next. Install subscribes to the
 * hub-ready event, which in turn subscribes OnSectionCompleted to the current lesson controller. A
 * completed section stores where the player stands, waits, loads the reward scene and hands over
 * to PlayRewardScene, which hides the hub root, waits again, shows it and loads the way back. The
 * return scene and pose are static, so they outlive the scene changes between those steps.
 */
#include "core/SpawnSpotSelector.h"

#include "core/CoroutineRunner.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "hub/player/PlayerController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/text/StringUtil.h"

namespace lh {

void SpawnSpotSelector::Install() {
    // Taken out first rather than remembered: a reset of scene travel empties the event, and the
    // next install must subscribe again.
    const engine::Action<> handler(&SpawnSpotSelector::OnHubReady);
    SceneTransitionHub::HubReady.Remove(handler);
    SceneTransitionHub::HubReady.Add(handler);
}

void SpawnSpotSelector::OnHubReady() {
    LessonController* lessons = LessonController::Instance.get();
    // One subscription per controller: a second hub-ready must not start a second trip.
    if (!lessons || subscribedTo_.get() == lessons) return;
    // A new controller differs from the remembered one, so the next hub-ready subscribes to it as
    // well.
    subscribedTo_ = lessons;
    lessons->SectionCompleted.Add(engine::Action<LessonSection*>(&SpawnSpotSelector::OnSectionCompleted));
}

// Sections are compared by address; -1 stands for no controller, a null section or one that is not
// in the list.
int SpawnSpotSelector::IndexOf(const LessonSection* section) {
    LessonController* lessons = LessonController::Instance.get();
    if (!lessons || !section) return -1;
    for (size_t i = 0; i < lessons->Sections.size(); ++i)
        if (lessons->Sections[i].get() == section) return static_cast<int>(i);
    return -1;
}

void SpawnSpotSelector::OnSectionCompleted(LessonSection* section) {
    const int index = IndexOf(section);
    // This turns away both -1, an unknown section, and 0, the first section, which has no reward
    // scene.
    if (index <= 0) return;
    ReturnScene = SceneTransitionHub::CurrentSceneIndex;
    // Without a player the position and rotation keep their earlier values.
    if (PlayerController* player = PlayerController::Instance.get()) {
        ReturnPosition = player->transform()->position();
        ReturnRotation = player->transform()->rotation();
    }
    // With three reward scenes, indexes 1 to 3 go on and 4 stops here; index 3 then reads
    // RewardScenes[2], which is scene 15.
    if (index > static_cast<int>(RewardScenes.size())) return;

    // The shared pointer travels with both callbacks, so the section stays alive through the delay
    // and the load, which the raw argument would not ensure.
    std::shared_ptr<LessonSection> held = LessonController::Instance->Sections[static_cast<size_t>(index)];
    const int32_t scene = RewardScenes[static_cast<size_t>(index - 1)];
    CoroutineRunner::RunAfterDelay(TripDelay, engine::Action<>([held, scene] {
                                       SceneTransitionHub::LoadSceneAt(
                                           scene, engine::Vector3{}, engine::Quaternion::identity(),
                                           engine::Action<>([held] { PlayRewardScene(held); }));
                                   }));
}

void SpawnSpotSelector::PlayRewardScene(std::shared_ptr<LessonSection> section) {
    if (!section) return;
    // The index is taken now and carried as a number, so the popup after the return needs neither
    // the section nor another search.
    const int index = IndexOf(section.get());
    // A reward that is missing or not a prefab is skipped, and the trip goes on.
    if (auto prefab = std::dynamic_pointer_cast<engine::Prefab>(section->RewardPrefab)) engine::Instantiate(prefab);
    // The hub root stays off for the whole stay; the delayed step below must switch it on again.
    if (GameManager* root = GameManager::Instance.get()) root->gameObject()->SetActive(false);
    CoroutineRunner::RunAfterDelay(RewardStay, engine::Action<>([index] {
                                       // The root is looked up again after the wait instead of
                                       // being captured, as it may have gone in the meantime; it
                                       // is switched on before the load back starts.
                                       if (GameManager* root = GameManager::Instance.get())
                                           root->gameObject()->SetActive(true);
                                       SceneTransitionHub::LoadSceneAt(
                                           ReturnScene, ReturnPosition, ReturnRotation, engine::Action<>([index] {
                                               // Looked up once more because another scene load
                                               // lies in between; without a root or a menu the trip
                                               // ends with no popup.
                                               GameManager* root = GameManager::Instance.get();
                                               if (HubMenuController* menu = root ? root->Menu.get() : nullptr)
                                                   menu->EnqueuePopupOfKind(
                                                       std::string(SectionRewardTitle),
                                                       engine::StringUtil::Format(SectionRewardFormat, index),
                                                       PopupKind::Section, {});
                                           }));
                                   }));
}

void SpawnSpotSelector::Reset() {
    SceneTransitionHub::HubReady.Remove(engine::Action<>(&SpawnSpotSelector::OnHubReady));
    // Forgetting the controller lets the next hub-ready subscribe again.
    subscribedTo_ = nullptr;
    ReturnScene = 0;
    ReturnPosition = engine::Vector3{};
    ReturnRotation = engine::Quaternion{};
}

} // namespace lh
