// The learner's companion on the navigation mesh. It reacts only to the player's movement input:
// it keeps its distance, makes room when the player walks into it, and is warped close again when
// it has fallen far behind. Every frame it only sets its animator's idle flag.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

#include <string_view>

namespace lh {

class PlayerController;

class CompanionFollower : public engine::MonoBehaviour {
public:
    // The animator flag, shared with the wandering characters.
    static constexpr std::string_view IdleParam = "Idle";
    // outlives resets: the hash of a constant name
    static inline const int IdleParamId = engine::Animator::StringToHash(IdleParam);
    // The flag is up while the agent is closer than this to its destination.
    static constexpr float IdleDistance = 0.5f;

    float NearDistance = 5.f;
    float FarDistance = 30.f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void AttachToPlayer(PlayerController* player);
    // Only while the agent is enabled.
    void Warp(const engine::Vector3& position);

    engine::NavMeshAgent* Agent() const { return agent_.get(); }
    PlayerController* Player() const;

private:
    enum class Move { Walk, Warp };

    // Runs inside the player's update, before the player's own move of that frame.
    void OnPlayerMoved();
    void StepAside(float s, const engine::Vector3& d, bool grounded);
    void Follow(float s, bool grounded, const engine::Vector3& d);
    // On the mesh point nearest `point` (within 1 grounded, else 10); no point, no move.
    void MoveTo(Move move, const engine::Vector3& point, bool grounded);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Transform> target_;
    engine::Ref<engine::MonoBehaviour> player_;
};

} // namespace lh
