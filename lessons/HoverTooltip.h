// The label that shows the prompt of the interactable holding the focus; clicking it uses that object.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace lh {

class HoverTooltip : public engine::MonoBehaviour {
public:
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::GameObject> Root;

    static inline engine::Ref<HoverTooltip> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    // Both act on the live instance; without one they do nothing.
    static void Show(const std::string& text) {
        HoverTooltip* tooltip = Instance.get();
        if (!tooltip) return;
        if (tooltip->Label) tooltip->Label->setText(text);
        if (tooltip->Root) tooltip->Root->SetActive(true);
    }
    static void Hide() {
        HoverTooltip* tooltip = Instance.get();
        if (tooltip && tooltip->Root) tooltip->Root->SetActive(false);
    }
};

} // namespace lh
