// The menu's field for the custom-text mode: selects the custom-text set, shows the session's text
// and stores what the learner confirms (an emptied field keeps the stored text).
#pragma once

#include <string>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/InputField.h"

namespace lh {

class CustomTextField : public engine::MonoBehaviour {
public:
    engine::Ref<engine::InputField> inputField;

    // Listens to the field's end of editing.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTextEdited(std::string text);
};

} // namespace lh
