// A hub object made of several usable parts: walking into it hides it and holds the guide line, and
// it completes (its lesson message, then gone) once its parts have been used as often as it has parts.
#pragma once

#include "hub/interactables/InteractablePart.h"
#include "lessons/PopupSpec.h"
#include "lessons/TargetAsset.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/render/Renderer.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class InteractableObject : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    static constexpr std::string_view NoPartsError =
        "The interactable object {0} has no parts; it completes its target {1} at once.";

    PopupSpec Popup;
    std::shared_ptr<TargetAsset> Target;
    std::vector<engine::Ref<InteractablePart>> Parts;
    bool Blocked = false;
    bool Interactive = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // For objects wired without parts: completes the target and reports the set-up fault.
    void CompleteIfEmpty();
    // The point of the collider's bounds nearest the hub player; the object's own position when it
    // has no collider or there is no player.
    engine::Vector3 GetClosestPointToPlayer() const;

    int UseCount() const { return useCount_; }
    const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return renderers_; }

private:
    void OnPartUsed();
    // Shows the object exactly while the pending target is its own.
    void ShowForPendingTarget();
    void SetRenderersEnabled(bool enabled);
    void RaiseTargetMessage() const;
    bool IsPendingTarget() const;

    std::vector<engine::Ref<engine::Renderer>> renderers_;
    engine::Ref<engine::Collider> collider_;
    int useCount_ = 0;
    // The parts this object listens to, so the listeners go with it.
    std::vector<engine::Ref<InteractablePart>> listenedParts_;
};

} // namespace lh
