/*
 * Runs a trip from the choice of a destination to the vehicle set up in the new scene. A toggle
 * stores the scene, Depart plays the cutscene, its end starts the load, and the SceneArrived event
 * brings control back to OnArrived. The panel has to outlive the scene change for that last step
 * to run.
 */
#include "lessons/TravelPanel.h"

#include "core/GameManager.h"
#include "core/SceneTransitionHub.h"
#include "hub/interactables/TravelCutscene.h"
#include "lessons/LessonController.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"

namespace lh {

void TravelPanel::Start() {
    for (const engine::Ref<DestinationButton>& destination : Destinations)
        if (destination) destination->Selected.Add(engine::Action<int32_t>(this, &TravelPanel::OnDestinationSelected));
    if (TravelButton) TravelButton->onClick.AddListener(engine::Action<>(this, &TravelPanel::Depart));
    RefreshUnlocks();
}

void TravelPanel::RefreshUnlocks() {
    if (!LessonController::Instance) return;
    const UserData* data = UserDataStore::Data.get();
    const CourseProgress* course = data ? data->Current() : nullptr;
    if (!course) return;
    const int32_t section = course->Position.Section;
    auto unlock = [this](size_t index) {
        if (index < Destinations.size() && Destinations[index]) Destinations[index]->Unlock();
    };
    // The tests add up: section 3 unlocks index 1 only, section 4 or above unlocks 1 and 2.
    if (section >= 3) unlock(1);
    if (section >= 4) unlock(2);
}

void TravelPanel::Open() {
    if (Root) Root->SetActive(true);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    // Travel starts disabled on each opening; OnDestinationSelected flips it from this state.
    if (TravelButton) TravelButton->setInteractable(false);
    for (const engine::Ref<DestinationButton>& destination : Destinations)
        if (destination) destination->Refresh();
}

void TravelPanel::OnDestinationSelected(int32_t scene) {
    // Flipped on every change: with the group, a switch between two destinations flips twice.
    if (TravelButton) TravelButton->setInteractable(!TravelButton->interactable());
    SelectedScene = scene;
}

void TravelPanel::Close() {
    if (engine::ToggleGroup* group = Choice.get(); group && group->AnyTogglesOn()) group->SetAllTogglesOff(true);
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
}

void TravelPanel::Depart() {
    TravelCutscene* cutscene = engine::FindObjectOfType<TravelCutscene>();
    if (!cutscene) {
        engine::Debug::LogWarning(NoCutsceneLog);
        Close();
        // No cutscene will call back here, so the load is started directly and ArrivingByVehicle
        // is left unchanged.
        OnDepartureFinished();
        return;
    }
    cutscene->PlayDeparture(engine::Action<>(this, &TravelPanel::OnDepartureFinished));
    ArrivingByVehicle = true;
    Close();
}

void TravelPanel::OnDepartureFinished() {
    // Subscribed before the load is requested, so the arrival cannot come before the handler is in
    // place.
    SceneTransitionHub::SceneArrived.Add(engine::Action<>(this, &TravelPanel::OnArrived));
    SceneTransitionHub::LoadSceneAtSpawnPoint(SceneTransitionHub::CurrentSceneIndex, SelectedScene, 0);
}

void TravelPanel::OnArrived() {
    // Handles one arrival per trip: left subscribed, it would run again on later scene changes
    // that are not by vehicle.
    SceneTransitionHub::SceneArrived.Remove(engine::Action<>(this, &TravelPanel::OnArrived));
    TravelCutscene* cutscene = engine::FindObjectOfType<TravelCutscene>();
    if (!cutscene) {
        // Nothing would ever end the trip by vehicle.
        ArrivingByVehicle = false;
        return;
    }
    cutscene->SnapRigToViewpoint();
    cutscene->RaiseVehicle();
}

} // namespace lh
