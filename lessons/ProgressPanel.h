// The learner's progress panel, as the hub menu opens and closes it; the course overview comes with
// the rest of it.
#pragma once

#include "core/IPanel.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class ProgressPanel : public engine::MonoBehaviour, public IPanel {
public:
    engine::Ref<engine::GameObject> Root;

    static inline engine::Ref<ProgressPanel> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }
    void Open() override;
    void Close() override;
};

} // namespace lh
