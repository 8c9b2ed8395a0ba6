// A button that leaves the content scene it stands in.
#pragma once

#include "core/SceneTransitionHub.h"
#include "platform/ui/Button.h"

namespace lh {

class ExitContentButton : public engine::Button {
public:
    void Awake() override {
        engine::Button::Awake();
        onClick.AddListener(engine::Action<>([] { SceneTransitionHub::ExitContentScene(); }));
    }
};

} // namespace lh
