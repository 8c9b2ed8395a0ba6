// The hub player on the avatar: tank steering on the character controller, gravity, the ground
// test with its grace, the unlockable jump with its held boost, flight hover, the avatar's
// animator, the one-shot work queued for its next frame, and the pose it writes into the course
// record every frame.
#pragma once

#include "core/IntFieldTable.h"
#include "platform/anim/Animator.h"
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <string_view>

namespace lh {

class FlightMode;
class SectionedInfoPanel;

class PlayerController : public engine::MonoBehaviour {
public:
    // Animator parameters and states.
    static constexpr std::string_view TurnParam = "Turn";
    static constexpr std::string_view ForwardParam = "Forward";
    static constexpr std::string_view WalkingParam = "Walking";
    static constexpr std::string_view GroundedParam = "Grounded";
    static constexpr std::string_view VerticalSpeedParam = "VerticalSpeed";
    static constexpr std::string_view FlyingParam = "Flying";
    static constexpr std::string_view AirborneState = "Airborne";
    static constexpr std::string_view JumpState = "Jump";
    // The input manager's standard axes.
    static constexpr std::string_view HorizontalAxis = "Horizontal";
    static constexpr std::string_view VerticalAxis = "Vertical";
    // The user-record unlock that allows jumping; the flight controls share it.
    static constexpr std::string_view JumpUnlockKey = "flight";

    static constexpr float GroundRayLength = 0.1f;
    static constexpr float GroundGrace = 0.15f;
    static constexpr float JumpBoostDuration = 0.3f;
    static constexpr float JumpBoostFactor = 0.2f;
    static constexpr float TurnTargetScale = 25.f;
    static constexpr float TurnParamRate = 100.f;
    static constexpr int CharacterLayerA = 30;
    static constexpr int CharacterLayerB = 31;

    static inline engine::Ref<PlayerController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};
    // Run once, in the order added, at the start of the player's next update, which then does
    // nothing else. Adding queues one more; Set replaces what was queued.
    static inline engine::Event<> PendingAction;
    static inline engine::ResetWithRuntime pendingActionReset_{[] { PendingAction.Clear(); }};

    float MoveSpeed = 0.f;
    float TurnSpeed = 0.f;
    float JumpSpeed = 0.f;
    float Gravity = 0.f;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<FlightMode> Flight;
    // x and z: this frame's move vector; y: the vertical speed, kept from frame to frame.
    engine::Vector3 Velocity{};
    bool Grounded = false;
    // The last frame's turn input, scaled; the animator's turn value eases towards it.
    float TurnTarget = 0.f;
    // While set, move, jump and camera-drag input are ignored.
    bool InputLocked = false;
    // Raised on every frame with movement input while input is not locked.
    engine::Event<> Moved;

    engine::CharacterController* Controller() const { return controller_.get(); }
    bool IsFlying() const;
    float JumpBoostTime() const { return jumpBoostTime_; }
    float AirborneTime() const { return airborneTime_; }

    // MoveSpeed, TurnSpeed and JumpSpeed, in whole units: what the tester's preset sets.
    static IntFieldTable<PlayerController> IntFields();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LockInput() { InputLocked = true; }
    void UnlockInput() { InputLocked = false; }
    // After the flight switch changed: the flying parameter, and the airborne pose when in the air.
    void RefreshFlightAnimation();

private:
    bool FlightActive() const;
    void ApplyMoveInput();
    void UpdateGrounded();
    void ApplyGravity();
    void HandleJump();
    void WritePose() const;

    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<SectionedInfoPanel> infoPanel_;
    float jumpBoostTime_ = 0.f;
    float airborneTime_ = 0.f;
};

} // namespace lh
