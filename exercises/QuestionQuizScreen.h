// A quiz of spoken questions answered by tapping buttons: a narrated demonstration (long, short or
// skipped), then one question at a time, in list order or at random, with input locked while each
// prompt and reply speaks, and the buttons marked right or wrong.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreen.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class QuestionQuizScreen : public ExerciseScreen {
public:
    // One spoken question: a button is right when its object name contains the key.
    struct QuizQuestion {
        std::string Key;
        std::shared_ptr<engine::AudioClip> Prompt;
        std::shared_ptr<engine::AudioClip> Reply;
    };
    // A point of the demonstration: which demo button, how long it is talked about, the pause after.
    struct DemoPointSpec {
        int Index;
        float Length;
        float Pause;
    };

    static constexpr float PromptLockMargin = 1.f;
    static constexpr float WrongLockMargin = 0.5f;
    static constexpr std::string_view NoQuestionsLog = "QuestionQuizScreen: no question is left to ask.";
    static constexpr std::string_view NoDemoButtonLog =
        "QuestionQuizScreen: the demonstration names a button the screen does not have; that point is skipped.";

    std::shared_ptr<engine::Prefab> DemoEffectPrefab;
    std::shared_ptr<engine::AudioClip> IntroClip;
    std::vector<engine::Ref<engine::Transform>> Anchors;
    std::vector<engine::Ref<AnswerButton>> AnswerButtons;
    std::vector<engine::Ref<AnswerButton>> DemoButtons;
    std::vector<QuizQuestion> Questions;
    engine::Ref<engine::Animator> QuestionCharacter;
    engine::Ref<engine::Animator> AnswerCharacter;
    bool RandomOrder = false;
    bool LongDemo = false;
    bool SkipDemo = false;
    QuizQuestion Current;

    static const std::vector<DemoPointSpec>& LongDemoPoints();
    static const std::vector<DemoPointSpec>& ShortDemoPoints();

    QuestionQuizScreen() {
        Config.MusicLevel = 0.2f;
        Config.HintRestartDelay = -1.f;
    }

    void Awake() override;
    void Start() override;

    engine::Coroutine ItemsIntroRoutine();
    engine::Coroutine DemoRoutine();
    engine::Coroutine DemoPoint(int index, float length);
    void NextQuestion();
    void OnAnswerClicked(AnswerButton* button);
    engine::Coroutine AfterCorrectRoutine();

protected:
    engine::Coroutine OpeningRoutine() override { return ItemsIntroRoutine(); }

private:
    static void PlayOn(const engine::Ref<engine::Animator>& animator, std::string_view state);

    size_t currentIndex_ = 0;
    // Between a right answer and the next question nothing is asked, so no click counts.
    bool asking_ = false;
};

} // namespace lh
