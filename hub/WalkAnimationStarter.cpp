#include "hub/WalkAnimationStarter.h"

#include "hub/player/CompanionFollower.h"
#include "platform/object/GameObject.h"

namespace lh {

void WalkAnimationStarter::Start() {
    Agent = GetComponent<engine::NavMeshAgent>();
    if (!Animator) Animator = GetComponent<engine::Animator>();
    // The companion's flag: one animator controller serves both kinds of character.
    if (engine::Animator* animator = Animator.get()) animator->SetBool(CompanionFollower::IdleParamId, true);
}

} // namespace lh
