// The result stage of an exercise scene: on completion it shows the result line, plays the
// completion animation, particles and sound and reveals the stars; its two end buttons leave for
// the hub or replay the exercise, and book the outcome into the user record once.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class ExerciseSessionController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ResultAnimState = "Result";
    static constexpr std::string_view ButtonRevealState = "ButtonReveal";
    static constexpr std::string_view ResultNoPointsText = "Well done! Try again for points.";
    static constexpr std::string_view ResultPointsFormat = "Well done! You earned {0} points.";
    static constexpr std::string_view NothingToBookLog =
        "ExerciseSessionController: the exercise has not been completed since the last booking; nothing is booked.";
    static constexpr std::string_view NoPositionLog =
        "ExerciseSessionController: no current course position; the outcome is not booked.";

    std::vector<engine::Ref<engine::GameObject>> Stars;
    std::vector<engine::Ref<engine::ParticleSystem>> CelebrationParticles;
    engine::Ref<engine::ParticleSystem> CompletionParticles;
    std::shared_ptr<engine::Prefab> RevealFxPrefab;
    engine::Ref<engine::ParticleSystem> FinalParticles;
    engine::Ref<engine::Animator> ResultAnimator;
    engine::Ref<engine::AudioSource> Audio;
    std::shared_ptr<engine::AudioClip> CompletionClip;
    std::shared_ptr<engine::AudioClip> StarClip;
    std::shared_ptr<engine::AudioClip> RevealClip;
    std::shared_ptr<engine::AudioClip> CelebrationClip;
    engine::Ref<engine::Text> ResultText;
    engine::Ref<AnswerButton> FirstButton;
    engine::Ref<AnswerButton> SecondButton;

    // The first controller that woke; the slot frees once it is gone.
    static inline engine::Ref<ExerciseSessionController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnDestroy() override;

    void OnExerciseCompleted();
    void ShowResult();
    // The end buttons: the first press locks both, and a later one does nothing.
    void Exit();
    void Replay();
    // Books the completed exercise's outcome; once per completion.
    void ReportProgress();
    void PlayCelebration();

    bool Ended() const { return ended_; }

    engine::Coroutine StarsRoutine();
    engine::Coroutine RevealRoutine(engine::Ref<engine::GameObject> star);
    engine::Coroutine WiggleRoutine();

private:
    bool BeginEnd();
    void SetEndButtonsInteractable(bool value);
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

    bool ended_ = false;
    bool bookingDue_ = false;
};

} // namespace lh
