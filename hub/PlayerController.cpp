#include "hub/PlayerController.h"

#include "core/SceneTransitionHub.h"
#include "lessons/UserDataStore.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void PlayerController::Awake() {
    Instance = this;
    controller_ = GetComponent<engine::CharacterController>();
}

void PlayerController::Start() {
    Velocity.y = -1.f;
    Grounded = true;
}

void PlayerController::Update() {
    if (PendingAction) {
        // Taken out before it runs, so work queued by the action itself waits for the next frame
        // instead of being dropped with the cleared list.
        engine::Event<> queued = PendingAction;
        PendingAction.Clear();
        queued.Raise();
        Velocity.y = -1.f;
        airborneTime_ = 0.f;
        return;
    }
    WritePose();
}

void PlayerController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void PlayerController::WritePose() const {
    if (SceneTransitionHub::IsLoading || !UserDataStore::Data) return;
    CourseProgress* current = UserDataStore::Data->Current();
    if (!current) return;
    current->PlayerPosition = transform()->position();
    current->PlayerRotation = transform()->rotation();
}

} // namespace lh
