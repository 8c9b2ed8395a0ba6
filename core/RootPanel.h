// The common shape of the hub's panels that show and hide one root object: the live instance
// (the last to wake), and "open" meaning the root is shown. Each panel adds its own Open and Close.
#pragma once

#include "core/IPanel.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

template <class Derived> class RootPanel : public engine::MonoBehaviour, public IPanel {
public:
    engine::Ref<engine::GameObject> Root;

    static inline engine::Ref<Derived> Instance;

    void Awake() override {
        static_cast<void>(instanceReset_); // a template's statics exist once named
        Instance = static_cast<Derived*>(this);
    }
    void OnDestroy() override {
        if (Instance.get() == static_cast<Derived*>(this)) Instance = nullptr;
    }

    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }

private:
    static inline engine::ResetWithRuntime instanceReset_{Instance};
};

} // namespace lh
