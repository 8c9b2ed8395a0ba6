// The start scene's panel that asks a new learner for a name, which becomes the learner's id.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

#include <string>
#include <string_view>

namespace lh {

class NamePanel : public engine::MonoBehaviour {
public:
    static constexpr int MinNameLength = 2;
    static constexpr int MaxNameLength = 12;

    engine::Ref<engine::InputField> NameInput;
    engine::Ref<engine::Button> ConfirmButton;

    void Show(engine::Action<> continuation);
    void Update() override;
    // The typed name (trimmed) becomes the token; the panel hides and the continuation runs.
    void Confirm();
    // 2 to 12 characters once the white space around it is gone.
    static bool IsValid(std::string_view name);
    std::string TypedName() const;

private:
    void SelectInput();

    engine::Action<> continuation_;
    bool wired_ = false;
};

} // namespace lh
