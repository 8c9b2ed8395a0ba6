#include "creature_ai/core/WanderAnchorSwitcher.h"

#include <string>

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

void WanderAnchorSwitcher::Awake() {
    RegisterMessage(std::string(CheckCall), [this] { Check(); });
}

void WanderAnchorSwitcher::Start() {
    system = GetComponent<CreatureAiSystem>();
    events = GetComponent<CreatureAiEvents>();
    InvokeRepeating(CheckCall, 0.1f, 1.f);
}

void WanderAnchorSwitcher::Check() {
    if (!system || !events || system->dead) return;
    struct Anchor {
        WanderType type;
        engine::Transform* where;
        int32_t idle;
    };
    Anchor anchor{};
    switch (activeAnchor) {
    case 0: anchor = {anchorWanderType1, anchor1.get(), anchorIdleAnimation1}; break;
    case 1: anchor = {anchorWanderType2, anchor2.get(), anchorIdleAnimation2}; break;
    case 2: anchor = {anchorWanderType3, anchor3.get(), anchorIdleAnimation3}; break;
    case 3: anchor = {anchorWanderType4, anchor4.get(), anchorIdleAnimation4}; break;
    default: return;
    }
    // An anchor left unset (the default set-up) has nowhere to send the creature.
    if (!anchor.where) return;
    // Only x is compared: a creature already sent here has that start x, whatever its y or z.
    if (system->startPosition.x == anchor.where->position().x) return;

    events->SetWanderType(anchor.type);
    if (engine::NavMeshAgent* agent = system->agent.get()) agent->ResetPath();
    events->MoveTo(anchor.where);
    system->startPosition = anchor.where->position();
    events->SetIdleIndex(anchor.idle);
    system->arrivalWait = 2;
    system->stationaryIdleSeconds = 2;
}

} // namespace lh::creatures
