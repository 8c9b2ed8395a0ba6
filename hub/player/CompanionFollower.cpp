#include "hub/player/CompanionFollower.h"

#include "hub/player/PlayerController.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void CompanionFollower::Awake() {
    agent_ = GetComponent<engine::NavMeshAgent>();
    // The companion stays put until it is attached.
    if (agent_) agent_->setEnabled(false);
}

void CompanionFollower::OnDestroy() {
    if (PlayerController* player = Player())
        player->Moved.Remove(engine::Action<>(this, &CompanionFollower::OnPlayerMoved));
}

PlayerController* CompanionFollower::Player() const { return static_cast<PlayerController*>(player_.get()); }

void CompanionFollower::AttachToPlayer(PlayerController* player) {
    if (!player) return;
    player_ = player;
    player->Moved.Add(engine::Action<>(this, &CompanionFollower::OnPlayerMoved));
    target_ = player->transform();
    engine::Quaternion turn = engine::Quaternion::Euler(0.f, static_cast<float>(engine::Random::Range(0, 360)), 0.f);
    transform()->setPosition(target_->position() + turn * transform()->forward());
    if (agent_) agent_->setEnabled(true);
    // Under the persistent hub root it is kept already; only a root can be kept by itself.
    if (!transform()->parent()) engine::Object::DontDestroyOnLoad(gameObject());
}

void CompanionFollower::Warp(const engine::Vector3& position) {
    if (agent_ && agent_->enabled()) agent_->Warp(position);
}

} // namespace lh
