// The feedback pieces of an exercise scene: effects where an answer landed, timed blocks of all UI
// input, the exercise-completed announcement, and the layout's fit to the screen's shape.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/EventSystem.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class FeedbackFxManager : public engine::MonoBehaviour {
public:
    static constexpr float WideScreenAspect = 16.f / 9.f;
    static constexpr std::string_view NoCameraLog =
        "FeedbackFxManager: no camera on the manager's object; the layout is left as it is.";
    static constexpr std::string_view NoScalerLog =
        "FeedbackFxManager: no canvas scaler on the manager's object; the layout is left as it is.";
    static constexpr std::string_view NoFxRootLog =
        "FeedbackFxManager: the scene has no effects root; the wide-screen decorations are not placed.";
    static constexpr std::string_view NoResultControllerLog =
        "FeedbackFxManager: the scene has no result controller; the completion shows nothing.";
    static constexpr std::string_view NoEffectLog = "FeedbackFxManager: the effect has no particle system.";

    engine::Ref<engine::Component> LetterboxTarget;
    std::shared_ptr<engine::Prefab> WideScreenPrefabA;
    std::shared_ptr<engine::Prefab> WideScreenPrefabB;
    std::vector<engine::Ref<engine::EventSystem>> InputSystems;
    engine::UnityEvent<> ExerciseCompleted;
    bool IsWideScreen = false;

    // The manager that woke last; null once it is gone.
    static inline engine::Ref<FeedbackFxManager> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The clone's particle system, playing; it ends by its own settings.
    engine::ParticleSystem* PlayFxAt(const std::shared_ptr<engine::Prefab>& effectPrefab,
                                     const engine::Vector3& position);
    // Each call blocks for its own time and re-enables at its own end.
    void BlockInputFor(float seconds);
    void RaiseExerciseCompleted() { ExerciseCompleted.Invoke(); }
    void LayoutFxObjects();

    engine::Coroutine BlockInputRoutine(float seconds);
    // How many blocks are running now.
    int ActiveBlocks() const { return activeBlocks_; }

private:
    void OnExerciseCompleted();
    void SetInputEnabled(bool enabled);

    int activeBlocks_ = 0;
};

} // namespace lh
