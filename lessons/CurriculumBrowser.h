// The hub's catalogue of the learner's course. Here so far: the live instance and opening and
// closing it; the tabs, units and item views come with the browser itself.
#pragma once

#include "core/IPanel.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class CurriculumBrowser : public engine::MonoBehaviour, public IPanel {
public:
    // The browser; open while active in the hierarchy.
    engine::Ref<engine::GameObject> Root;

    static inline engine::Ref<CurriculumBrowser> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }
    // Blocks the avatar and plays the browser's sound; Close frees the avatar.
    void Open() override;
    void Close() override;
};

} // namespace lh
