/*
 * Moves a paddle towards a target point by setting its body's velocity every frame. For a human
 * side the target is read from the mouse or touches first; for a computer side that step is
 * skipped and the target is whatever was last written to it. Either way the target is clamped to
 * the movement rectangle, which ComputeBounds must have set from the zone. Collisions play
 * feedback and report hits on the puck to listeners.
 */
#include "minigames/table_game/TouchPaddle.h"

#include <string>

#include "core/SfxPlayer.h"
#include "minigames/table_game/Puck.h"
#include "minigames/table_game/TableGameConstants.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/DebugDraw.h"
#include "platform/runtime/Time.h"

namespace lh::table_game {

using namespace engine;

// The body is taken as the paddle wakes, so the manager's set-up before the first frame finds it.
void TouchPaddle::Awake() {
    rigidbody_ = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
    if (!rigidbody_) Debug::LogError(MissingRigidbodyLog);
}

// Starts with the paddle's own place as target, so it does not set off towards the origin.
void TouchPaddle::Start() { targetPosition = transform()->position(); }

void TouchPaddle::ComputeBounds() {
    Component* z = zone.get();
    SpriteRenderer* zoneRenderer = z ? z->GetComponent<SpriteRenderer>() : nullptr;
    SpriteRenderer* own = GetComponent<SpriteRenderer>();
    if (!zoneRenderer || !own || !own->sprite) {
        Debug::LogError("TouchPaddle: the zone or the paddle has no SpriteRenderer with a sprite; the paddle keeps "
                        "its movement rectangle.");
        return;
    }
    const Bounds b = zoneRenderer->bounds();
    // A sprite 128 pixels wide at 100 pixels per unit is 1.28 units wide, so half of that is 0.64.
    // A zone from x = -4 to 0 then lets the paddle's centre move from -3.36 to -0.64, which keeps
    // its edges inside the zone.
    const float w = own->sprite->rect.width / own->sprite->pixelsPerUnit;
    const float h = own->sprite->rect.height / own->sprite->pixelsPerUnit;
    movementRect = Rect::MinMaxRect(b.min().x + w / 2, b.min().y + h / 2, b.max().x - w / 2, b.max().y - h / 2);
}

void TouchPaddle::ReadInput() {
    const Vector3 position = transform()->position();
    pointerPosition = position;
    Camera* camera = Camera::main();
    if (!camera) return;
    // Distance from the camera to the plane z = 0: a camera at z = -10 gives 10.
    const float depth = 0.f - camera->transform()->position().z;
    if (useTouch) {
        bool found = false;
        for (const Touch& t : Input::touches()) {
            Vector3 world = camera->ScreenToWorldPoint(Vector3(t.position.x, t.position.y, depth));
            world.z = position.z;
            pointerPosition = world;
            // The first touch inside this paddle's rectangle wins, so two players on one screen
            // each move their own paddle and a finger in the other half is ignored.
            if (movementRect.Contains(world)) {
                found = true;
                break;
            }
        }
        if (found) {
            targetPosition = pointerPosition;
        } else {
            // With no finger in the rectangle the target becomes the paddle's own position, so it
            // is not drawn to a touch elsewhere.
            pointerPosition = position;
            targetPosition = position;
        }
        return;
    }
    const InputVector3 mouse = Input::mousePosition();
    Vector3 world = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, mouse.z - camera->transform()->position().z));
    world.z = position.z;
    pointerPosition = world;
    // The mouse is not tested against the rectangle here; MoveStep clamps the target to the
    // nearest allowed point.
    targetPosition = world;
}

void TouchPaddle::MoveStep(float dt) {
    if (!movementRect.Contains(targetPosition)) {
        targetPosition.x = Mathf::Clamp(targetPosition.x, movementRect.xMin(), movementRect.xMax());
        targetPosition.y = Mathf::Clamp(targetPosition.y, movementRect.yMin(), movementRect.yMax());
    }
    Rigidbody2D* rb = rigidbody_.get();
    if (!rb) return;
    const Vector3 delta = targetPosition - transform()->position();
    const Vector3 direction = delta.normalized();
    const float speedNow = rb->velocity().magnitude();
    // The whole current speed is turned towards the target, whatever direction the body had. The
    // gain uses the square of the field: the default 8 gives 64, so a step of 0.02 s adds 1.28.
    Vector3 v = direction * (speedNow + dt * static_cast<float>(acceleration * acceleration));
    const float m = v.magnitude();
    // With the default limits a paddle starting from rest goes straight to 60, and no step asks
    // for more than 120.
    if (m > static_cast<float>(maximumSpeed)) v = v.normalized() * static_cast<float>(maximumSpeed);
    else if (m < static_cast<float>(minimumSpeed)) v = v.normalized() * static_cast<float>(minimumSpeed);
    const float distance = delta.magnitude();
    // Within one unit of the target the velocity shrinks with the distance, so the paddle eases in
    // instead of shooting past. This comes after the clamp and may go below the minimum: 60 at a
    // distance of 0.25 becomes 15.
    if (distance > 0.f && distance < 1.0f) {
        v.x *= distance;
        v.y *= distance;
    }
    rb->setVelocity(Vector2(v.x, v.y));
    rb->setDrag(Drag);
}

void TouchPaddle::Update() {
    if (!aiControlled) ReadInput();
    DebugDraw::DrawLine(transform()->position(), pointerPosition);
    MoveStep(Time::deltaTime());
}

void TouchPaddle::OnCollisionEnter2D(const Collision2D& collision) {
    if (SfxPlayer* sfx = SfxPlayer::Instance.get()) sfx->PlayOneShot(hitSound);
    if (hitEffectPrefab && collision.relativeVelocity().magnitude() > static_cast<float>(hitEffectMinimumSpeed) &&
        collision.contactCount() > 0) {
        if (GameObject* effect =
                SpawnHitEffect(*hitEffectPrefab, transform()->position(), collision.GetContact(0).point))
            effect->transform()->SetParent(transform(), true);
    }
    GameObject* other = collision.gameObject();
    // Depends only on the tag, not on the impact speed or the effect, so a soft touch of the puck
    // is reported too.
    if (other && other->CompareTag(PuckTag)) PuckHit.Raise(this);
}

} // namespace lh::table_game
