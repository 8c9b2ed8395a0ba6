/*
 * Casts a ray forward every frame and uses the result twice: to colour the crosshair and to choose
 * which creature F addresses. The crosshair is optional; without it the command still works.
 */
#include "creature_ai/demo/RayEmoteCommand.h"

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"

namespace lh::creatures {

void RayEmoteCommand::Start() {
    if (engine::GameObject* go = engine::GameObject::Find(CreatureTexts::CrosshairObjectName))
        crosshair = go->GetComponent<engine::Image>();
}

void RayEmoteCommand::Update() {
    const engine::Transform* self = transform();
    engine::GameObject* other = nullptr;
    if (engine::Physics::Raycast(self->position(), self->forward(), hit, static_cast<float>(aimRange)))
        other = hit.collider() ? hit.collider()->gameObject() : nullptr;
    // A miss, a hit without an object and a wrong tag all end here, with the crosshair back to
    // white.
    if (!other || !other->CompareTag(aimTag)) {
        if (crosshair) crosshair->color = engine::Color{1.f, 1.f, 1.f, 1.f};
        return;
    }
    if (crosshair) crosshair->color = engine::Color{0.f, 1.f, 0.f, 1.f};
    // The key counts in the frame it goes down, so a press made before aiming is not remembered.
    if (!engine::Input::GetKeyDown(engine::KeyCode::F)) return;
    auto* creature = other->GetComponent<CreatureAiSystem>();
    if (creature && creature->events) creature->events->PlayEmote(emoteId);
}

} // namespace lh::creatures
