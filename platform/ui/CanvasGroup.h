// Fades and locks a whole UI subtree: alpha, whether it takes input, whether it blocks raycasts.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public MonoBehaviour {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void setAlpha(float v);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups above `go` (its own included) let it take input: every enabled group up
    // to and including the first that ignores its parents must be interactable.
    static bool AllowsInteraction(const GameObject* go);
    // The same walk for raycasts.
    static bool AllowsRaycasts(const GameObject* go);

private:
    float alpha_ = 1.f;
};

} // namespace engine
