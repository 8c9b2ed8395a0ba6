// The count paint screen: each task shows a picture and speaks; the learner chooses a colour, paints
// as many slots as the task asks (a slot tapped again with the same colour clears) and presses the
// check button. After three failed checks of a task, hint particles mark the right number of slots.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/SwatchSelection.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <vector>

namespace lh {

// One task of the count paint screen.
struct CountTask {
    int32_t TargetCount = 0;
    std::shared_ptr<engine::Sprite> Picture;
    std::shared_ptr<engine::AudioClip> Voice;
};

class CountPaintScreen : public ExerciseScreenBase {
public:
    // A slot is unpainted while its picture shows this colour (the engine's colour equality).
    static constexpr engine::Color White{1, 1, 1, 1};
    static constexpr float HintZ = 85.f;
    static constexpr int HintAfterChecks = 3;

    // A colour is the colour of the choice's picture.
    std::vector<engine::Ref<AnswerButton>> Choices;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<engine::ParticleSystem> IntroEffect;
    std::shared_ptr<engine::Prefab> CheckEffectPrefab;
    // A scene object, cloned on the slots as a hint.
    engine::Ref<engine::ParticleSystem> HintTemplate;
    engine::Ref<engine::Animator> CharacterAnimator;
    // Tasks still to do; the first one is on show.
    std::vector<CountTask> Tasks;
    engine::Ref<FeedbackEffects> Effects;
    engine::Ref<engine::Animator> QuestionAnimator;
    std::vector<engine::Ref<AnswerButton>> Slots;
    engine::Ref<AnswerButton> CheckButton;
    CountTask CurrentTask;
    int32_t PaintedCount = 0;
    engine::Ref<engine::Image> QuestionImage;
    int32_t WrongChecks = 0;
    bool HintShown = false;
    std::vector<engine::Ref<engine::ParticleSystem>> HintEffects;
    // The first task is not solved yet.
    bool FirstSelect = true;
    bool SpeakOnNext = false;

    void Awake() override;
    void Start() override;
    engine::Coroutine IntroRoutine() override;

    void Select(AnswerButton* choice);
    void ToggleSlot(AnswerButton* slot);
    void Check();
    void NextTask();
    void ShowCountHint();
    AnswerButton* Selected() const { return selection_.Selected(); }
    static bool IsWhite(const AnswerButton& slot);

protected:
    bool IsDone() const override { return Tasks.empty(); }

private:
    engine::Coroutine CorrectRoutine();
    engine::Coroutine WrongRoutine();
    SwatchSelection selection_;
};

} // namespace lh
