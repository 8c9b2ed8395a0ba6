// The hub's travel menu: its destination and hold buttons ask it to travel to a hub scene at a
// spawn variant. It holds the avatar while open, and on a trip until the new scene has placed it.
#pragma once

#include "core/IPanel.h"
#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class TravelMenu : public engine::MonoBehaviour, public IPanel {
public:
    engine::Event<bool> VisibilityChanged;
    // Its enabled state is the menu's visibility.
    engine::Ref<engine::Behaviour> Panel;

    static inline engine::Ref<TravelMenu> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsOpen() const override { return Panel && Panel->enabled(); }
    void Open() override;
    void Close() override;

    // Hides the menu and loads the scene; the menu closes (freeing the avatar) once placed.
    void TravelTo(int sceneIndex, int variant);
};

} // namespace lh
