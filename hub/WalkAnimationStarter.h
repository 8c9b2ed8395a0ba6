// Sets a character's walk flag on at start, for characters that walk from the first frame.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class WalkAnimationStarter : public engine::MonoBehaviour {
public:
    engine::Ref<engine::NavMeshAgent> Agent;
    // Set in the scene, or taken from this object at start.
    engine::Ref<engine::Animator> Animator;

    void Start() override;
};

} // namespace lh
