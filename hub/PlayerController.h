// The hub player on the avatar. Here so far: the live instance, which the hub root hands out.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class PlayerController : public engine::MonoBehaviour {
public:
    static inline engine::Ref<PlayerController> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }
};

} // namespace lh
