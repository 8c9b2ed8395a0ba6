/*
 * Casts a ray forward each frame and, when F goes down over an object with the aim tag, hands its
 * own transform to that creature's events as the leader. The creature's label and colours are then
 * changed through the same events object.
 */
#include "creature_ai/demo/RayRecruitCommand.h"

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace lh::creatures {

void RayRecruitCommand::Update() {
    engine::Transform* self = transform();
    if (!engine::Physics::Raycast(self->position(), self->forward(), hit, static_cast<float>(aimRange))) return;
    engine::GameObject* other = hit.collider() ? hit.collider()->gameObject() : nullptr;
    if (!other || !other->CompareTag(aimTag) || !engine::Input::GetKeyDown(engine::KeyCode::F)) return;
    auto* creature = other->GetComponent<CreatureAiSystem>();
    if (!creature || !creature->events) return;
    // Leaving before any event call keeps the bar of these two kinds unchanged.
    if (creature->behaviourKind == BehaviourKind::Aggressive || creature->behaviourKind == BehaviourKind::Companion)
        return;
    CreatureAiEvents& events = *creature->events;
    // Only a brave cautious creature converts; the bar changes either way.
    events.BecomeCompanion(self);
    events.SetHealthBarColors(engine::Color{0.1f, 0.1f, 1.f, 1.f});
    events.SetNameTextColor(engine::Color{0.1f, 0.25f, 1.f, 1.f});
    // Built from creatureName rather than the text on display, so asking a creature again does not
    // double the prefix.
    events.SetNameText(std::string(DemoTexts::CompanionNamePrefix) + creature->creatureName);
}

} // namespace lh::creatures
