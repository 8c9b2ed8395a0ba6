// The creature's links to its companion components and to the engine objects it drives.
#pragma once

#include <memory>
#include <vector>

#include "platform/nav/NavMeshPath.h"
#include "platform/object/Object.h"

namespace engine {
class Animator;
class AudioSource;
class Behaviour;
class Collider;
class GameObject;
class NavMeshAgent;
class Prefab;
class Renderer;
class Text;
class Transform;
} // namespace engine

namespace lh::creatures {

class CreatureAiEvents;
class CreatureAiSetup;
class CreatureBehaviour;
class CreatureDetection;
class ThrownProjectile;
class WorldHealthBar;

// The links are engine::Ref handles that start empty, apart from the health bar prefab and
// startPath, which is held by value. Test a link before following it, as the document's callers
// do.
struct CreatureComponentLinks {
    engine::Ref<CreatureDetection> detection;
    engine::Ref<CreatureAiSetup> setup;
    engine::Ref<CreatureAiEvents> events;
    engine::Ref<CreatureBehaviour> behaviour;
    // WanderAnchorSwitcher tests this before calling ResetPath, so a creature without an agent
    // still gets its new wander type and start position.
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<engine::AudioSource> audioSourceA;
    engine::Ref<engine::AudioSource> audioSourceB;
    engine::Ref<engine::AudioSource> audioSourceC;
    // Optional for CameraRayInteractor, which falls back to the creature's own position when this
    // is empty.
    engine::Ref<engine::Transform> aimPoint;
    engine::Ref<engine::Transform> headTransform;
    engine::Ref<WorldHealthBar> healthBar;
    // Shared ownership: the prefab cannot be freed while this struct still holds it.
    std::shared_ptr<engine::Prefab> healthBarPrefab;
    engine::Ref<engine::GameObject> healthBarObject;
    engine::Ref<engine::Behaviour> healthBarBehaviour;
    engine::Ref<engine::Text> healthBarNameText;
    engine::Ref<engine::Text> healthBarTitleText;
    // cullingRendererCount is a choice, not a count: 0 stands for slots 1 and 2, 1 for slots 1 to
    // 3, and 2 for all four. Fill the slots in order, since a renderer in slot 4 matters only
    // under choice 2.
    engine::Ref<engine::Renderer> cullingRenderer1;
    engine::Ref<engine::Renderer> cullingRenderer2;
    engine::Ref<engine::Renderer> cullingRenderer3;
    engine::Ref<engine::Renderer> cullingRenderer4;
    engine::Ref<ThrownProjectile> currentProjectile;
    engine::Ref<engine::GameObject> lastProjectileObject;
    engine::Ref<engine::Renderer> mainRenderer;
    engine::NavMeshPath startPath;
    engine::Ref<engine::Transform> ragdollForceBody;
    std::vector<engine::Ref<engine::Collider>> scanColliders;
};

} // namespace lh::creatures
