// The on-screen stick of mobile players. Here so far: its instance and the mobile-platform test;
// the stick's knob and output come with the rest of it.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Application.h"

namespace lh {

class CursorFollower : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CursorFollower> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsMobilePlatform() const { return engine::Application::isMobilePlatform(); }
};

} // namespace lh
