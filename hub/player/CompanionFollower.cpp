/*
 * Drives a navigation agent from the player's Moved event. AttachToPlayer subscribes, places the
 * companion and enables the agent; each OnPlayerMoved then picks StepAside when near or Follow
 * otherwise, and both pass their point to MoveTo, which snaps it to the mesh. Nothing is steered
 * between events, so the agent walks on to its last destination after the player stops.
 */
#include "hub/player/CompanionFollower.h"

#include "hub/player/FlightMode.h"
#include "hub/player/PlayerController.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void CompanionFollower::Awake() {
    animator_ = GetComponent<engine::Animator>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    // The companion stays put until it is attached.
    if (agent_) agent_->setEnabled(false);
}

void CompanionFollower::Update() {
    engine::Animator* animator = animator_.get();
    engine::NavMeshAgent* agent = agent_.get();
    if (animator && agent) animator->SetBool(IdleParamId, agent->remainingDistance() < IdleDistance);
}

void CompanionFollower::OnDestroy() {
    if (PlayerController* player = Player())
        player->Moved.Remove(engine::Action<>(this, &CompanionFollower::OnPlayerMoved));
}

// The downcast holds because AttachToPlayer, the only writer of player_, stores a
// PlayerController.
PlayerController* CompanionFollower::Player() const { return static_cast<PlayerController*>(player_.get()); }

void CompanionFollower::AttachToPlayer(PlayerController* player) {
    if (!player) return;
    player_ = player;
    player->Moved.Add(engine::Action<>(this, &CompanionFollower::OnPlayerMoved));
    target_ = player->transform();
    engine::Quaternion turn = engine::Quaternion::Euler(0.f, static_cast<float>(engine::Random::Range(0, 360)), 0.f);
    // A forward vector of length one, turned by a random whole degree about the vertical, puts the
    // companion one unit from the player. This comes before the agent is enabled, so that the
    // agent starts from the new place.
    transform()->setPosition(target_->position() + turn * transform()->forward());
    if (agent_) agent_->setEnabled(true);
    // Under the persistent hub root it is kept already; only a root can be kept by itself.
    if (!transform()->parent()) engine::Object::DontDestroyOnLoad(gameObject());
}

void CompanionFollower::Warp(const engine::Vector3& position) {
    if (agent_ && agent_->enabled()) agent_->Warp(position);
}

void CompanionFollower::OnPlayerMoved() {
    engine::Transform* target = target_.get();
    PlayerController* player = Player();
    if (!target || !player) return;
    const engine::Vector3 d = target->position() - transform()->position();
    const float s = d.sqrMagnitude();
    const FlightMode* flight = FlightMode::Instance.get();
    // Outside flight mode the player counts as grounded even in a jump, so jumping neither blocks
    // the warp nor widens the mesh search.
    const bool grounded = flight && flight->Active ? player->Grounded : true;
    // Squared lengths are compared to spare a square root: with NearDistance 5, near means s below
    // 25. A companion one unit or more above or below is followed instead, even when it is close.
    if (s < NearDistance * NearDistance && engine::Mathf::Abs(d.y) < 1.f) StepAside(s, d, grounded);
    else Follow(s, grounded, d);
}

void CompanionFollower::StepAside(float s, const engine::Vector3& d, bool grounded) {
    // Between one unit and NearDistance nothing new is ordered, and the agent keeps its last
    // destination.
    if (s >= 1.f) return;
    engine::Transform* target = target_.get();
    const engine::Vector3 right = target->right();
    const engine::Vector3 forward = target->forward();
    // d points from the companion to the player: a negative dot puts the companion on that side.
    const engine::Vector3 side = engine::Vector3::Dot(d, right) < 0.f ? right : -right;
    // With NearDistance 5 the point lies 2.5 units to the side the companion is already on, then
    // one unit ahead or behind by the same rule, so it need not cross the player's path.
    engine::Vector3 point = target->position() + side * (NearDistance * 0.5f);
    point += engine::Vector3::Dot(d, forward) < 0.f ? forward : -forward;
    MoveTo(Move::Walk, point, grounded);
}

void CompanionFollower::Follow(float s, bool grounded, const engine::Vector3& d) {
    engine::Transform* target = target_.get();
    // With FarDistance 30 the warp starts beyond s = 900. A player airborne in flight mode is
    // followed on foot at any distance.
    if (s > FarDistance * FarDistance && grounded) {
        MoveTo(Move::Warp, target->position() - target->forward() * (NearDistance * 0.5f), grounded);
        return;
    }
    // Stops short of the player on the companion's own side: with the companion at x = 0, the
    // player at x = 10 and NearDistance 5, the destination is x = 7.5.
    MoveTo(Move::Walk, target->position() - d.normalized() * (NearDistance * 0.5f), grounded);
}

void CompanionFollower::MoveTo(Move move, const engine::Vector3& point, bool grounded) {
    engine::NavMeshAgent* agent = agent_.get();
    engine::NavMeshHit hit;
    if (!agent || !engine::NavMesh::SamplePosition(point, hit, grounded ? 1.f : 10.f, engine::NavMesh::AllAreas))
        return;
    if (move == Move::Warp) agent->Warp(hit.position);
    else agent->SetDestination(hit.position);
}

} // namespace lh
