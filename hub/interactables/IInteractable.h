// What the hub's tap input needs of a usable object: its lesson target, its place, whether it can
// be used now, its prompt, the focus calls and the use itself.
#pragma once

#include "lessons/ILessonTarget.h"
#include "platform/object/Transform.h"

#include <string>

namespace lh {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    // The target this object fulfils (compared by identity with the pending one), or none.
    virtual ILessonTarget* GetLessonTarget() const = 0;
    virtual engine::Transform* transform() const = 0;
    virtual bool CanInteract() const = 0;
    virtual std::string GetPromptText() const = 0;
    virtual void OnFocusEnter() = 0;
    virtual void OnFocusExit() = 0;
    virtual void Interact() = 0;
};

} // namespace lh
