// The base of hub objects that stand for a located lesson target: the target, an anchor, an
// availability switch and a prompt naming the target; what a use does is the derived kind's.
#pragma once

#include "hub/interactables/IInteractable.h"
#include "lessons/TargetAsset.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class TargetedInteractable : public engine::MonoBehaviour, public IInteractable {
public:
    static constexpr std::string_view PromptPrefix = "Look at ";

    // May be empty.
    std::shared_ptr<ObjectLocationTarget> Target;
    engine::Ref<engine::Transform> Anchor;
    bool Available = true;

    ILessonTarget* GetLessonTarget() const override { return Target.get(); }
    engine::Transform* transform() const override { return engine::MonoBehaviour::transform(); }
    engine::Vector3 GetAnchorPosition() const;
    // The prefix followed directly by the target's key text.
    std::string GetPromptText() const override;
    bool CanInteract() const override { return Available && enabled(); }
};

} // namespace lh
