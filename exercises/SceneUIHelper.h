// The scene's helper for a start button, a closable panel and objects placed in front of
// everything under the effects root.
#pragma once

#include "core/CoursePicker.h"
#include "exercises/AnswerButton.h"
#include "platform/anim/Animator.h"
#include "platform/events/UnityEvent.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string_view>

namespace lh {

class SceneUIHelper : public engine::MonoBehaviour {
public:
    static constexpr std::string_view StartButtonState = "StartButton";
    static constexpr std::string_view ScreenResetState = "ScreenReset";
    // One text with the hub's open action: the start button's animation reads the same word.
    static constexpr std::string_view StartButtonTrigger = CoursePicker::OpenActionText;
    static constexpr std::string_view NoFxRootLog = "SceneUIHelper: the scene has no effects root; nothing was placed.";

    engine::Ref<AnswerButton> StartButton;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::GameObject> Panel;
    std::shared_ptr<engine::Prefab> FrontPrefab;
    engine::UnityEvent<> PanelClosed;

    // The first helper that woke; the slot frees once it is gone.
    static inline engine::Ref<SceneUIHelper> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override {
        if (!Instance) Instance = this;
    }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    void PlayButtonState();
    void ResetButton();
    void ClosePanel();
    // A new front object on every call, the latest drawn in front; null without the effects root.
    engine::GameObject* BringToFront();
};

} // namespace lh
