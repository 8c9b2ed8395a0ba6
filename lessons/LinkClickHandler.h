// A click on one link of the label on this object: the link at the click is found by the label's
// hit test (no camera); only its own link index reaches OnLinkClicked.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLinks.h"

#include <cstdint>

namespace lh {

class LinkClickHandler : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    int32_t LinkIndex = 0;
    engine::Ref<engine::TextLabel> Text; // on the same object, taken in Awake

    void Awake() override { Text = GetComponent<engine::TextLabel>(); }
    void OnPointerClick(engine::PointerEventData& eventData) override {
        const engine::TextLabel* text = Text.get();
        if (!text) return;
        if (engine::TextLinks::FindIntersectingLink(*text, eventData.position, nullptr) == LinkIndex) OnLinkClicked();
    }

    virtual void OnLinkClicked() = 0;
};

} // namespace lh
