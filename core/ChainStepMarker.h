// The highlight of a hub element that a lesson step points at, switched by the step's messages.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class ChainStepMarker : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Behaviour> Highlight;
    // Wired in scenes beside the highlight; the step triggers do not use it.
    engine::Ref<engine::Object> Link;

    void SetEnabled(bool enabled) {
        if (engine::Behaviour* highlight = Highlight.get()) highlight->setEnabled(enabled);
    }
};

} // namespace lh
