// The hub's settings panel. Here so far: the panel itself as the hub menu and the popups see it
// (open, close, its open state); the sliders and switches come with the rest of the panel.
#pragma once

#include "core/IPanel.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class SettingsPanel : public engine::MonoBehaviour, public IPanel {
public:
    engine::Ref<engine::GameObject> Root;

    static inline engine::Ref<SettingsPanel> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }
    void Open() override;
    void Close() override;
};

} // namespace lh
