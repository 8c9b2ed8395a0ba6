// The picture quiz: a question card shows a picture and a prompt, a spoken question plays and the
// learner taps the matching answer item. Questions come at random until none is left; three wrong
// answers to one question show a hint on the right item.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class ExerciseScriptE : public ExerciseScreenBase {
public:
    static constexpr std::string_view CardIntroState = "CardIntro";
    static constexpr std::string_view CardShowState = "CardShow";
    static constexpr std::string_view CardDoneState = "CardDone";
    static constexpr std::string_view CharacterTalkState = "CharacterTalk";
    static constexpr int32_t WrongAnswersBeforeHint = 3;

    struct QuizQuestion {
        std::string RevealText;
        std::string PromptText;
        std::string AnswerKey;
        std::shared_ptr<engine::Sprite> Picture;
        std::shared_ptr<engine::AudioClip> Voice;
    };

    class QuizAnswer : public AnswerButton {
    public:
        // Its object name is the item's answer key.
        engine::Ref<engine::Object> Key;
    };

    class QuestionCard : public engine::MonoBehaviour {
    public:
        engine::Ref<engine::Image> Picture;
        engine::Ref<engine::Text> Label;
        // Where the second effect of a right answer plays.
        engine::Ref<engine::Transform> EffectAnchor;
    };

    std::vector<engine::Ref<QuizAnswer>> Answers;
    // Questions not yet solved.
    std::vector<QuizQuestion> Questions;
    engine::Ref<QuestionCard> Card;
    engine::Ref<engine::Animator> CardAnimator;
    engine::Ref<engine::Animator> Character;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<engine::ParticleSystem> CorrectParticles;
    std::shared_ptr<engine::Prefab> HintPrefab;
    float MusicLevel = 0.1f;
    std::optional<QuizQuestion> Current;
    engine::Ref<QuizAnswer> CorrectItem;
    bool HintShown = false;
    engine::Ref<engine::ParticleSystem> HintEffect;
    int32_t WrongCount = 0;

    void Start() override;
    // Started from the scene once the intro has played.
    void BeginQuiz();
    void OnAnswer(QuizAnswer* item);
    engine::Coroutine QuestionRoutine();
    // Exact: the key object's name against the question's answer key.
    static bool KeyMatches(const QuizAnswer& item, std::string_view answerKey);

protected:
    bool IsDone() const override { return Questions.empty(); }

private:
    engine::Coroutine CorrectRoutine();
    engine::Coroutine WrongRoutine();
    engine::Coroutine NextRoutine();
    void SpeakCurrent() const;
    std::optional<size_t> currentIndex_;
};

} // namespace lh
