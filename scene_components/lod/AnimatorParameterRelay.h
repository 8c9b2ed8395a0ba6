// Lets scene events that pass one text ("Speed,0.5", "Open;true") set an Animator parameter on a list
// of Animators, logging every call; also flips objects active and inactive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class AnimatorParameterRelay : public engine::MonoBehaviour {
public:
    // The log line: name, this, value.
    static constexpr std::string_view LogSeparator = " = ";
    static constexpr std::string_view Separators = ",;";

    // Empty slots are skipped.
    std::vector<engine::Ref<engine::Animator>> animators;

    // Flips the target's own active flag, whatever its parents.
    void ToggleActive(engine::GameObject* target);
    // The command is cut at every "," and ";" (empty pieces count, nothing trimmed from the name);
    // the first piece names the parameter, the second is its value, read with the invariant rules.
    // A missing or unreadable value logs an error and changes nothing.
    void SetFloat(std::string_view command);
    void SetInt(std::string_view command);
    void SetBool(std::string_view command);
    // The first piece names the trigger (an empty command names the empty trigger).
    void SetTrigger(std::string_view command);

private:
    // The pieces, or none (with the error logged) when there is no value piece.
    std::vector<std::string> Pieces(std::string_view command, const char* what) const;
    void Refuse(std::string_view command, const char* what) const;
    std::vector<engine::Animator*> Targets() const;
};

} // namespace lh
