// The base of the hub's usable objects: a lesson target, a prompt, an availability switch, a green
// highlight while focused, an indicator shown while usable and an event the scene wires.
#pragma once

#include "hub/interactables/IInteractable.h"
#include "lessons/TargetAsset.h"
#include "platform/events/UnityEvent.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Material.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class HubInteractable : public engine::MonoBehaviour, public IInteractable {
public:
    static constexpr std::string_view DefaultPromptText = "Use";

    std::shared_ptr<TargetAsset> Target;
    engine::Ref<engine::Transform> Anchor;
    std::string Label;
    engine::Ref<engine::GameObject> Indicator;
    bool HideUnlessTarget = false;
    engine::UnityEvent<> OnInteract;
    bool Available = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    ILessonTarget* GetLessonTarget() const override { return Target.get(); }
    engine::Transform* transform() const override { return engine::MonoBehaviour::transform(); }
    bool CanInteract() const override;
    // No target, or the pending target is this object's target.
    bool IsTargetMatch() const;
    std::string GetPromptText() const override;
    engine::Vector3 GetAnchorPosition() const;
    void OnFocusEnter() override;
    void OnFocusExit() override;
    void Interact() override;
    void PlayUseSound();

protected:
    engine::Color savedColour_{1.f, 1.f, 1.f, 1.f};
    std::shared_ptr<engine::Material> material_;
};

} // namespace lh
