// The hub player on the avatar: the live instance, the one-shot work queued for its next frame
// (teleports and scene placements) and the pose it writes into the course record every frame.
// Walking, jumping and flight come with the player's movement.
#pragma once

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/CharacterController.h"

namespace lh {

class PlayerController : public engine::MonoBehaviour {
public:
    static inline engine::Ref<PlayerController> Instance;
    // Run once, in the order added, at the start of the player's next update, which then does
    // nothing else. Adding queues one more; Set replaces what was queued.
    static inline engine::Event<> PendingAction;

    // y is the vertical speed, kept from frame to frame.
    engine::Vector3 Velocity{};
    bool Grounded = true;
    bool InputLocked = false;
    // Raised on every frame with movement input while input is not locked.
    engine::Event<> Moved;

    engine::CharacterController* Controller() const { return controller_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LockInput() { InputLocked = true; }
    void UnlockInput() { InputLocked = false; }

private:
    void WritePose() const;

    engine::Ref<engine::CharacterController> controller_;
    float airborneTime_ = 0.f;
};

} // namespace lh
