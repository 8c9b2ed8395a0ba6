// The learner's companion on the navigation mesh. Here so far: attaching it to the player (placed
// one unit away, agent on, kept across scene loads) and the warp that scene travel uses; the
// following itself comes with the companion's walking.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class PlayerController;

class CompanionFollower : public engine::MonoBehaviour {
public:
    float NearDistance = 5.f;
    float FarDistance = 30.f;

    void Awake() override;
    void OnDestroy() override;

    void AttachToPlayer(PlayerController* player);
    // Only while the agent is enabled.
    void Warp(const engine::Vector3& position);

    engine::NavMeshAgent* Agent() const { return agent_.get(); }
    PlayerController* Player() const;

private:
    void OnPlayerMoved() {}

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Transform> target_;
    engine::Ref<engine::MonoBehaviour> player_;
};

} // namespace lh
