/*
 * Steers a computer-controlled paddle by writing a target point into its TouchPaddle. Every
 * physics step first fills in a missing opponent or puck and stops early if either, or the
 * settings, is still absent. ChooseTarget then derives targetPosition from the puck and the zone
 * and blends in the wander point; Move lets aimPosition trail that target and adds the strike
 * offset on top. Zone bounds and home come from Initialize, so they must be set before the steps
 * give useful targets.
 */
#include "minigames/table_game/AiPaddle.h"

#include <string>

#include "minigames/table_game/MatchGoal.h"
#include "minigames/table_game/MatchManager.h"
#include "minigames/table_game/Puck.h"
#include "minigames/table_game/TableGameConstants.h"
#include "minigames/table_game/TouchPaddle.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/DebugDraw.h"
#include "platform/runtime/Time.h"

namespace lh::table_game {

using namespace engine;

float AiPaddle::RandomOffset(float range) {
    // Drawn into locals: the two draws keep their order.
    const float a = Random::Range(0.f, range);
    const float b = Random::Range(0.f, range);
    return a - b;
}

void AiPaddle::Initialize() {
    paddle = Ref<TouchPaddle>(GetComponent<TouchPaddle>());
    const Vector3 p = transform()->position();
    // Set before FindHome, which falls back to aimPosition as the home when no goal matches.
    targetPosition = aimPosition = wanderPoint = p;
    if (TouchPaddle* own = paddle.get()) side = own->side;
    FindHome();
    RefreshBounds();
}

void AiPaddle::RefreshBounds() {
    TouchPaddle* own = paddle.get();
    Component* zone = own ? own->zone.get() : nullptr;
    SpriteRenderer* renderer = zone ? zone->GetComponent<SpriteRenderer>() : nullptr;
    // Without a paddle, zone or renderer the previous bounds stay in force.
    if (renderer) zoneBounds = renderer->bounds();
}

void AiPaddle::FindHome() {
    homeGoals.clear();
    for (GameObject* go : GameObject::FindGameObjectsWithTag(GoalTag))
        if (MatchGoal* goal = go->GetComponent<MatchGoal>(); goal && goal->goalId == side) homeGoals.emplace_back(goal);
    if (homeGoals.empty()) {
        Debug::LogError(std::string(NoHomeLogPrefix) + std::to_string(static_cast<int32_t>(side)) +
                        std::string(NoHomeLogSuffix));
        homePosition = aimPosition;
    } else {
        homePosition = homeGoals.front()->transform()->position();
    }
}

void AiPaddle::FindOpponent() {
    MatchManager* manager = matchManager.get();
    TouchPaddle* found = nullptr;
    if (manager) {
        const auto& players = manager->players();
        // The opponent is the other of the first two slots; a paddle that is not in slot 0 takes
        // slot 0 as its opponent.
        if (players[0].get() == paddle.get()) found = players[1].get();
        else found = players[0].get();
    }
    opponent = Ref<TouchPaddle>(found);
    if (!found) Debug::LogError(NoOpponentLog);
}

void AiPaddle::Start() {
    Initialize();
    FindOpponent();
}

void AiPaddle::FixedUpdate() {
    const Vector3 p = transform()->position();
    DebugDraw::DrawLine(p, targetPosition);
    DebugDraw::DrawLine(p, aimPosition);
    DebugDraw::DrawLine(p, wanderPoint);
    if (!opponent) FindOpponent();
    if (!puck) {
        if (MatchManager* manager = matchManager.get()) puck = Ref<Puck>(manager->puck());
    }
    if (!puck || !opponent) return;
    if (!settings) {
        // Logged once for each spell without settings; the flag clears as soon as settings are
        // present again.
        if (!loggedNoSettings_) Debug::LogError(NoSettingsLog);
        loggedNoSettings_ = true;
        return;
    }
    loggedNoSettings_ = false;
    ChooseTarget();
    Move();
}

void AiPaddle::ChooseTarget() {
    const Vector3 p = puck->transform()->position();
    const bool inside = zoneBounds.Contains(p);
    targetPosition.y = p.y;
    if (!inside) {
        approachDivisor = 3.0f;
        TouchPaddle* own = paddle.get();
        const float w = own ? own->movementRect.width : 0.f;
        Rigidbody2D* rb = puck->rigidbody();
        const float s = rb ? rb->velocity().magnitude() : 0.f;
        // Faster pucks shrink the retreat. With w = 10, speed 2 gives retreat 10 and x 2.5, speed
        // 31 gives 5.5 and x 7, and speed 60 gives 1 and x 11.5. Speed is not clamped, so values
        // outside 2 to 60 carry on along the same line.
        const float retreat = (1.f - (s - 2.f) / (60.f - 2.f)) * (0.9f * w) + (1.f - 0.9f) * w;
        targetPosition.x = w + 2.5f - retreat;
    } else {
        // Aims between puck and home, starting a third of the way from the puck. The divisor grows
        // by 2 a second while the puck stays inside, so after 1.5 seconds it is 6 and the target
        // lies a sixth of the way: the paddle closes in gradually. A puck outside resets it to 3.
        targetPosition = p + (homePosition - p) / approachDivisor;
        approachDivisor += 2.f * Time::fixedDeltaTime();
    }
    Wander();
    const float n = settings->noiseWeight;
    // A noiseWeight of 0.25 keeps three quarters of the chosen target and takes a quarter from the
    // wander point.
    targetPosition = targetPosition * (1.f - n) + wanderPoint * n;
}

void AiPaddle::Wander() {
    const float dt = Time::fixedDeltaTime();
    const float dx = RandomOffset(jitter);
    wanderVelocity.x += dt * dx;
    const float dy = RandomOffset(jitter);
    wanderVelocity.y += dt * dy;
    // The velocity is added whole, without dt, so it counts as distance per physics step; the 0.9
    // damping below keeps the random pushes from building up without end.
    wanderPoint += wanderVelocity;
    if (!zoneBounds.Contains(wanderPoint)) {
        wanderPoint.x = Mathf::Clamp(wanderPoint.x, zoneBounds.min().x, zoneBounds.max().x);
        wanderPoint.y = Mathf::Clamp(wanderPoint.y, zoneBounds.min().y, zoneBounds.max().y);
    }
    wanderVelocity = wanderVelocity * 0.9f;
}

void AiPaddle::Move() {
    const float dt = Time::fixedDeltaTime();
    Vector3 step = targetPosition - aimPosition;
    // The cap comes before the follow factor: with a target 10 away, a maximum step of 2 and a
    // factor of 0.5, the aim moves 1.
    if (step.magnitude() > settings->maximumAimStep) step = step.normalized() * settings->maximumAimStep;
    aimPosition += step * settings->aimFollowFactor;
    aimPosition.z = transform()->position().z;
    const Vector3 toPuck = puck->transform()->position() - transform()->position();
    strikeTimer += dt;
    // strikeTimer starts at 0, so even the first lunge waits out the cooldown. Out of range or
    // cooling down, the offset fades by the fraction dt each step; otherwise it grows towards the
    // puck.
    if (toPuck.magnitude() >= settings->strikeRange || strikeTimer <= strikeCooldown) {
        strikeOffset = Vector3::Lerp(strikeOffset, Vector3(0, 0, 0), Mathf::Clamp(dt, 0.f, 1.f));
    } else {
        strikeOffset += toPuck.normalized() * settings->strikeAcceleration;
        if (strikeOffset.magnitude() > settings->strikeRange) {
            strikeOffset = strikeOffset.normalized() * settings->strikeRange;
            // Reaching full reach ends the lunge: the next steps take the fading branch until the
            // cooldown has passed.
            strikeTimer = 0.f;
        }
    }
    // The offset is added only here and never fed back into aimPosition, so a lunge leaves the
    // trailing aim unchanged.
    if (TouchPaddle* own = paddle.get()) own->targetPosition = strikeOffset + aimPosition;
}

} // namespace lh::table_game
