// Two rigidbody movers driven by the input manager's axes: one fed by an axis reader (with a jump
// button and a blocker), one that reads the axes itself and drives with a turn.
#pragma once

#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace lh {

// Whatever can hold the axis reader back (a menu, a cut-scene): only its blocked state is read.
class IInputBlocker {
public:
    virtual ~IInputBlocker() = default;
    virtual bool IsBlocked() const = 0;
};

// The input axes and the button shared by the movers.
struct MoverInput {
    static constexpr std::string_view axisX = "Horizontal";
    static constexpr std::string_view axisY = "Vertical";
    static constexpr std::string_view jumpButton = "Jump";
};

class RigidbodyMover : public engine::MonoBehaviour {
public:
    float moveSpeed = 50.f;
    float unusedSpeed = 20.f; // a setting nothing reads
    float jumpForce = 100.f;
    engine::Ref<engine::Rigidbody> body;
    float inputX = 0.f;
    float inputY = 0.f;
    // Set by SetInputX/SetInputY: from then on SetInput is ignored.
    bool inputOverridden = false;

    void Awake() override;
    // Moves in the fixed step, where the body's moves belong.
    void FixedUpdate() override { Move(); }
    virtual void Move();
    virtual void SetInput(const engine::Vector2& input);
    virtual void SetInputX(float x);
    virtual void SetInputY(float y);
    virtual void Jump();
};

class InputAxisReader : public engine::MonoBehaviour {
public:
    engine::Ref<IInputBlocker> inputBlocker;
    engine::Ref<RigidbodyMover> mover;

    void Update() override;
    virtual void ReadAxes();
    virtual void OnButton();

private:
    bool Blocked() const { return inputBlocker && inputBlocker->IsBlocked(); }
};

// Its speed depends on the frame rate (velocity scaled by the frame's length): about 0.83 units
// per second at 60 frames per second for a speed of 50.
class AxisRigidbodyMover : public engine::MonoBehaviour {
public:
    float moveSpeed = 50.f;
    float turnSpeed = 50.f; // degrees per second
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Transform> cachedTransform;

    void Awake() override;
    void Update() override;
};

} // namespace lh
