// The hub's travel menu. Here so far: the menu as the hub menu opens and closes it; its
// destinations come with the rest of it.
#pragma once

#include "core/IPanel.h"
#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class TravelMenu : public engine::MonoBehaviour, public IPanel {
public:
    engine::Ref<engine::Behaviour> Panel;
    engine::Event<bool> VisibilityChanged;

    static inline engine::Ref<TravelMenu> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsOpen() const override { return Panel && Panel->enabled(); }
    void Open() override;
    void Close() override;
};

} // namespace lh
