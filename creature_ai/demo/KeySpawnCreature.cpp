#include "creature_ai/demo/KeySpawnCreature.h"

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

void KeySpawnCreature::Update() {
    using engine::KeyCode;
    if (!engine::Input::GetKeyDown(KeyCode::Alpha1) && !engine::Input::GetKeyDown(KeyCode::Keypad1)) return;
    if (aliveCount >= maxAlive) return;

    const engine::Transform* self = transform();
    engine::Vector3 position = self->position() + self->forward() * 5.f + engine::Random::insideUnitSphere() * 2.f;
    position.y = self->position().y;

    engine::GameObject* spawned = PrefabPool::Spawn(creaturePrefab, position, engine::Quaternion::identity());
    if (!spawned) return;
    if (auto* system = spawned->GetComponent<CreatureAiSystem>()) {
        // A pooled creature comes back with the listener of its earlier spawn: keep only one, or
        // one death would count several times and let more than maxAlive live.
        const engine::Action<> listener(this, &KeySpawnCreature::OnSpawnedDeath);
        system->onDeathEvent.RemoveListener(listener);
        system->onDeathEvent.AddListener(listener);
    }
    ++aliveCount;
}

void KeySpawnCreature::OnSpawnedDeath() { --aliveCount; }

} // namespace lh::creatures
