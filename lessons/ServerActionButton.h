// The settings' button to the server action screen: toggles it through the hub menu.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

namespace lh {

class ServerActionButton : public engine::MonoBehaviour {
public:
    // The button on this object, taken at start.
    engine::Ref<engine::Button> Button;

    void Start() override;
    void OnClick();
};

} // namespace lh
