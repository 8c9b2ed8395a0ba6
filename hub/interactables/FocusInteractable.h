// A hub stand that opens the companion shop with its catalog and glides the camera rig to its
// focus pose along a curve, hiding the player's layer from the rig camera; when the shop closes the
// rig glides back and the orbit camera takes over again.
#pragma once

#include "hub/interactables/CompanionCatalog.h"
#include "hub/interactables/HubInteractable.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"

#include <string>
#include <string_view>

namespace lh {

class FocusInteractable : public HubInteractable {
public:
    static constexpr std::string_view DefaultFocusPrompt = "Have a look";
    static constexpr std::string_view NoScreenLog = "FocusInteractable: there is no selection list screen to open.";

    // What the shop opens; its name is the prompt.
    engine::Ref<CompanionCatalog> Entry;
    engine::Ref<engine::Transform> FocusPoint;
    float Duration = 0.8f;
    // Glide progress over normalised time.
    engine::AnimationCurve Curve;

    // Available and enabled: the lesson target is not consulted.
    bool CanInteract() const override { return Available && enabled(); }
    std::string GetPromptText() const override;
    void Interact() override;

    void BeginFocus();
    void OnListClosed();
    engine::Coroutine FocusLerp(bool towardsFocus, engine::Vector3 from, engine::Vector3 to,
                                engine::Quaternion fromRotation, engine::Quaternion toRotation);

private:
    engine::Vector3 savedRigPosition_{};
    engine::Quaternion savedRigRotation_ = engine::Quaternion::identity();
};

} // namespace lh
