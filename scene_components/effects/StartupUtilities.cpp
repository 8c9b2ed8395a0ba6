// One-shot start-time components.
#include "scene_components/effects/StartupUtilities.h"

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace lh {

// Takes the whole object with it, not just this component.
void DestroyAfterDelay::Start() { engine::Object::Destroy(gameObject(), lifetime); }

void DetachFromParent::Start() { transform()->SetParent(nullptr, true); }

void RemoveSelfImmediate::Start() { engine::Object::DestroyImmediate(this); }

void ReparentToGrandparent::Start() {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    // When the parent is itself a root, its parent is null and the object becomes a root too.
    transform()->SetParent(parent->parent(), true);
}

} // namespace lh
