// Copy support of the particle system for the clone of a live object.
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

Component* ParticleSystem::AddCloneTo(GameObject& copy) const { return copy.AddComponent<ParticleSystem>(); }

void ParticleSystem::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& system = static_cast<ParticleSystem&>(copy);
    system.main = main;
    system.emission = emission;
    system.onStopped = onStopped;
}

} // namespace engine
