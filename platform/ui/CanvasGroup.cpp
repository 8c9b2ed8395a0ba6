// Canvas group values and the walk up the groups of a subtree.
#include "platform/ui/CanvasGroup.h"

#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"

namespace engine {

// Clamps a group's alpha and answers whether the groups from an object upwards allow input or
// raycasts, both through one shared walk.
void CanvasGroup::setAlpha(float v) { alpha_ = Mathf::Clamp01(v); }

namespace {
template <class Pred> bool WalkGroups(const GameObject* go, Pred allows) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that cuts off its parents still has its
            // own say.
            if (!allows(*g)) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    // An object with no enabled groups, or a null one, is allowed.
    return true;
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    return WalkGroups(go, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    return WalkGroups(go, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

} // namespace engine
