// The hub player: one frame runs either the queued one-shot work or the movement steps.
#include "hub/player/PlayerController.h"

#include "core/CursorFollower.h"
#include "core/SceneTransitionHub.h"
#include "core/SectionedInfoPanel.h"
#include "hub/player/FlightMode.h"
#include "lessons/UserDataStore.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"

namespace lh {

IntFieldTable<PlayerController> PlayerController::IntFields() {
    // The array is static, so it outlives the call that returns it.
    static constexpr IntField<PlayerController> fields[] = {
        {"MoveSpeed", [](PlayerController& p, int32_t v) { p.MoveSpeed = static_cast<float>(v); }},
        {"TurnSpeed", [](PlayerController& p, int32_t v) { p.TurnSpeed = static_cast<float>(v); }},
        {"JumpSpeed", [](PlayerController& p, int32_t v) { p.JumpSpeed = static_cast<float>(v); }},
    };
    return fields;
}

void PlayerController::Awake() {
    Instance = this;
    controller_ = GetComponent<engine::CharacterController>();
}

void PlayerController::Start() {
    // A small downward speed makes the first Move press the controller onto the floor, which it
    // needs to report ground contact.
    Velocity.y = -1.f;
    Grounded = true;
    // The panel is looked up once; the reference is kept so that OnDestroy can take the same two
    // handlers off again.
    infoPanel_ = engine::FindObjectOfType<SectionedInfoPanel>();
    if (SectionedInfoPanel* panel = infoPanel_.get()) {
        panel->Opened.Add(engine::Action<>(this, &PlayerController::LockInput));
        panel->Closed.Add(engine::Action<>(this, &PlayerController::UnlockInput));
    }
}

void PlayerController::OnDestroy() {
    if (SectionedInfoPanel* panel = infoPanel_.get()) {
        panel->Opened.Remove(engine::Action<>(this, &PlayerController::LockInput));
        panel->Closed.Remove(engine::Action<>(this, &PlayerController::UnlockInput));
    }
    if (Instance.get() == this) Instance = nullptr;
}

bool PlayerController::FlightActive() const {
    const FlightMode* flight = Flight.get();
    return flight && flight->Active;
}

bool PlayerController::IsFlying() const { return FlightActive() && !Grounded; }

// The order of steps matters. Move uses the vertical speed left by the previous frame, the ground
// test sees the position after that move, gravity and jump rely on the fresh Grounded, and the
// pose is saved last.
void PlayerController::Update() {
    // An animator set but not yet bound freezes the player; without one it moves unanimated.
    if (Animator && !Animator->isInitialized()) return;

    if (PendingAction) {
        // Taken out before it runs, so work queued by the action itself waits for the next frame
        // instead of being dropped with the cleared list.
        engine::Event<> queued = PendingAction;
        PendingAction.Clear();
        queued.Raise();
        // Fall speed built up before the action is dropped and the ground grace is given back in
        // full. This frame has no movement, ground test or pose write.
        Velocity.y = -1.f;
        airborneTime_ = 0.f;
        return;
    }

    // The horizontal part is rebuilt from input each frame, so the player stops at once when input
    // ends; y is kept because it carries falls and jumps.
    Velocity.x = 0.f;
    Velocity.z = 0.f;
    ApplyMoveInput();

    if (engine::CharacterController* controller = controller_.get()) {
        // MoveSpeed scales only x and z, since y is already in units per second. With full forward
        // input, MoveSpeed 6 and a frame of 0.02 s, the step is 0.12 units.
        const engine::Vector3 motion =
            engine::Vector3(Velocity.x * MoveSpeed, Velocity.y, Velocity.z * MoveSpeed) * engine::Time::deltaTime();
        const engine::CollisionFlags flags = controller->Move(motion);
        // A bump against a ceiling ends the rise; otherwise the player would hang there until
        // gravity had used up the speed.
        if (engine::HasFlag(flags, engine::CollisionFlags::Above) && Velocity.y > 0.f) Velocity.y = 0.f;
    }

    UpdateGrounded();

    // In flight mode neither gravity nor jump runs, so this method leaves the vertical speed as it
    // is and the player can hover.
    if (FlightActive()) {
        if (!Grounded && Animator) Animator->Play(AirborneState);
    } else {
        ApplyGravity();
        HandleJump();
    }

    WritePose();
}

void PlayerController::ApplyMoveInput() {
    float h = 0.f;
    float v = 0.f;
    const CursorFollower* stick = CursorFollower::Instance.get();
    // On mobile only the on-screen stick counts; without one the input stays zero.
    if (engine::Application::isMobilePlatform()) {
        if (stick) {
            h = stick->Output.x;
            v = stick->Output.y;
        }
    } else {
        h = engine::Input::GetAxis(HorizontalAxis);
        v = engine::Input::GetAxis(VerticalAxis);
    }

    // Input is zeroed rather than the method left, so the animator still eases back to rest and
    // TurnTarget falls to 0 while locked.
    if (InputLocked) {
        h = 0.f;
        v = 0.f;
    } else if (h != 0.f || v != 0.f) {
        Moved.Raise();
    }

    if (engine::Animator* animator = Animator.get()) {
        const float turn = animator->GetFloat(TurnParam);
        // Eases towards the target set before this call, which may come from a camera drag; only
        // afterwards is TurnTarget replaced by this frame's steering. At a rate of 100 per second,
        // going from 0 to 25 takes a quarter of a second.
        animator->SetFloat(TurnParam,
                           engine::Mathf::MoveTowards(turn, TurnTarget, TurnParamRate * engine::Time::deltaTime()));
        animator->SetFloat(ForwardParam, v);
        animator->SetBool(WalkingParam, v != 0.f);
    }
    TurnTarget = h * TurnTargetScale;

    // The forward direction is read before the turn below, so this frame's move follows the old
    // heading.
    Velocity += transform()->forward() * v;
    transform()->Rotate(engine::Vector3(0.f, TurnSpeed * h * engine::Time::deltaTime(), 0.f), engine::Space::Self);
}

void PlayerController::UpdateGrounded() {
    // Characters are masked out so that they do not count as ground. Trigger colliders do count,
    // because the ray asks for them explicitly.
    const int32_t mask = ~(engine::LayerMask::Bit(CharacterLayerA) | engine::LayerMask::Bit(CharacterLayerB));
    const bool rayHit = engine::Physics::Raycast(transform()->position(), engine::Vector3::down(), GroundRayLength,
                                                 mask, engine::QueryTriggerInteraction::Collide);
    const engine::CharacterController* controller = controller_.get();
    const bool controllerGrounded = controller && controller->isGrounded();

    if (FlightActive()) {
        airborneTime_ = 0.f;
        // Flight has no grace: the player is airborne as soon as both the controller and the ray
        // lose the ground.
        Grounded = controllerGrounded || rayHit;
    } else {
        // The grace is spent once: only a pending action or flight mode gives it back.
        if (!controllerGrounded) airborneTime_ += engine::Time::deltaTime();
        // With frames of 0.1 s, the first one without contact brings the time to 0.1 and still
        // counts as grounded. The second brings it to 0.2, past the 0.15 limit, and from then on
        // the ray alone decides.
        Grounded = airborneTime_ <= GroundGrace || rayHit;
    }

    if (engine::Animator* animator = Animator.get()) {
        animator->SetBool(GroundedParam, Grounded);
        animator->SetFloat(VerticalSpeedParam, Velocity.y);
    }
}

void PlayerController::ApplyGravity() {
    // In the air the speed builds up frame by frame; on the ground it is held at -Gravity to keep
    // the controller pressed down. A positive speed on the ground is left alone, because a jump
    // still counts as grounded in its first frames and would otherwise be cancelled.
    if (!Grounded) Velocity.y -= Gravity * engine::Time::deltaTime();
    else if (Velocity.y <= 0.f) Velocity.y = -Gravity;
}

void PlayerController::HandleJump() {
    const UserData* data = UserDataStore::Data.get();
    // Without a user record or the unlock, a boost in progress is not counted down either.
    if (!data || !data->IsUnlocked(JumpUnlockKey)) return;

    if (!InputLocked) {
        // Grounded includes the grace, so a jump can still start just after stepping off a ledge.
        if (Grounded && engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            Velocity.y = JumpSpeed;
            jumpBoostTime_ = JumpBoostDuration;
            if (Animator) Animator->CrossFade(JumpState, 0.25f, 0, 0.25f);
        } else if (!Grounded && engine::Input::GetKeyUp(engine::KeyCode::Space)) {
            // Letting go in the air ends the boost, so a short press gives a lower jump.
            jumpBoostTime_ = 0.f;
        }
    }

    // A running boost completes even when input is locked mid-jump.
    if (jumpBoostTime_ > 0.f) {
        const float dt = engine::Time::deltaTime();
        // The boost starts at full strength and fades evenly to zero over its 0.3 s. Run to the
        // end it adds about 0.2 * 0.15 = 0.03 of JumpSpeed, or 0.3 when JumpSpeed is 10.
        Velocity.y += dt * JumpSpeed * JumpBoostFactor * engine::Mathf::Clamp01(jumpBoostTime_ / JumpBoostDuration);
        jumpBoostTime_ -= dt;
    }
}

void PlayerController::RefreshFlightAnimation() {
    engine::Animator* animator = Animator.get();
    if (!animator) return;
    animator->SetFloat(FlyingParam, FlightActive() ? 1.f : 0.f);
    // The state is checked first so that an airborne pose already playing is not started again.
    if (!Grounded && !animator->GetCurrentAnimatorStateInfo(0).IsName(AirborneState))
        animator->CrossFade(AirborneState, 0.15f);
}

void PlayerController::WritePose() const {
    // While a scene loads, this object leaves the pose stored for the course untouched.
    if (SceneTransitionHub::IsLoading || !UserDataStore::Data) return;
    CourseProgress* current = UserDataStore::Data->Current();
    if (!current) return;
    current->PlayerPosition = transform()->position();
    current->PlayerRotation = transform()->rotation();
}

} // namespace lh
