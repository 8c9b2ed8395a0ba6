// A scene singleton whose latest instance wins: Awake stores it, its own OnDestroy clears it.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

template <class T> class SingletonBehaviour : public engine::MonoBehaviour {
public:
    static inline engine::Ref<T> Instance;

    void Awake() override {
        static_cast<void>(instanceReset_); // a template's statics exist once named
        Instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (Instance.get() == static_cast<T*>(this)) Instance = nullptr;
    }

private:
    static inline engine::ResetWithRuntime instanceReset_{Instance};
};

} // namespace lh
