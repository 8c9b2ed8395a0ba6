// The question paint screens: the learner selects a colour among the answers, then taps a part of
// a picture; the part takes the colour when it accepts the answer's name. `QuestionPaintScreen`
// shows one question at a time and opens its parts in order; `FreePaintScreen` shows them all.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/PaintQuestion.h"
#include "exercises/PaintTarget.h"
#include "exercises/SwatchSelection.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <vector>

namespace lh {

class PaintScreen : public ExerciseScreenBase {
public:
    std::vector<engine::Ref<AnswerButton>> Answers;
    std::vector<engine::Ref<PaintQuestion>> Questions;
    engine::Ref<FeedbackEffects> Effects;
    engine::Ref<engine::GameObject> StartObject;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<engine::Animator> CharacterAnimator;
    engine::Ref<PaintQuestion> CurrentQuestion;

    void Select(AnswerButton* answer);
    void Deselect();
    void Judge(PaintTarget* target);
    AnswerButton* Selected() const { return selection_.Selected(); }

protected:
    bool IsDone() const override { return Questions.empty(); }
    void BeforeOpening() override;
    void WireAnswers();
    void WireTarget(PaintTarget* target);
    // Where a judged part's question comes from: the one on show, unless a screen finds it itself.
    virtual void TakeQuestionOf(PaintTarget*) {}
    void PaintCorrect(PaintTarget* target);
    // What follows a right painting on each screen.
    virtual void AfterCorrect(PaintTarget* target) = 0;
    virtual engine::Coroutine WrongRoutine(engine::Ref<PaintTarget> target) = 0;
    // Shows the wrong colour on the part: the shared opening of both wrong routines.
    void ShowWrong(PaintTarget& target, float lockSeconds);
    void PlayQuestionVoice() const;

private:
    SwatchSelection selection_;
};

class QuestionPaintScreen : public PaintScreen {
public:
    engine::Ref<PaintTarget> CurrentTarget;
    bool SpeakOnNext = false;

    QuestionPaintScreen();
    void Awake() override;
    engine::Coroutine IntroRoutine() override;
    void NextQuestion();

protected:
    void AfterCorrect(PaintTarget* target) override;
    engine::Coroutine WrongRoutine(engine::Ref<PaintTarget> target) override;

private:
    engine::Coroutine AfterQuestion();
    void OpenCurrentTarget();
};

class FreePaintScreen : public PaintScreen {
public:
    engine::Ref<AnswerButton> ReplayButton;
    // Every part in the scene.
    std::vector<engine::Ref<PaintTarget>> Targets;

    FreePaintScreen();
    void Awake() override;
    engine::Coroutine IntroRoutine() override;

protected:
    void BeforeOpening() override;
    void TakeQuestionOf(PaintTarget* target) override;
    void AfterCorrect(PaintTarget* target) override;
    engine::Coroutine WrongRoutine(engine::Ref<PaintTarget> target) override;

private:
    engine::Coroutine CompleteRoutine();
};

} // namespace lh
