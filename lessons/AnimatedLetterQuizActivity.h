// The animated letter quiz run by the activity run screen: every answer is reported, a right one
// flies its letter into the word and its picture away, and the last question ends in a slide.
#pragma once

#include "lessons/ActivityScreen.h"
#include "lessons/LetterQuizActivity.h"
#include "platform/anim/Animator.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class AnimatedLetterQuizActivity : public ActivityScreen {
public:
    struct IconName {
        std::shared_ptr<engine::Sprite> icon;
        std::string Name;
    };

    static constexpr std::string_view QuizIntroState = "QuizIntro";
    static constexpr std::string_view QuizQuestionState = "QuizQuestion";
    static constexpr std::string_view QuizCorrectState = "QuizCorrect";
    static constexpr float FirstQuestionDelay = 2.f;
    static constexpr float SlideOutSeconds = 3.f;
    static constexpr float CorrectStateDelay = 0.8f;
    static constexpr engine::Vector2 SlideOutPosition{1500.f, 0.f};
    static constexpr engine::Vector2 FlyingPictureEnd{500.f, 250.f};

    std::vector<IconName> Icons;
    std::vector<engine::Ref<AnimatedLetterOption>> Options;
    engine::Ref<engine::Animator> Animator;
    // Moves to the chosen letter and back.
    engine::Ref<engine::RectTransform> Guide;
    engine::Ref<engine::GameObject> QuestionObject;
    engine::Ref<engine::Image> Picture;
    engine::Ref<engine::GameObject> ResultObject;
    engine::Ref<engine::RectTransform> FlyingPicture;
    engine::Ref<engine::TextLabel> PromptLabel;
    // Flies from the chosen option into the word.
    engine::Ref<engine::TextLabel> AnswerLetter;
    std::vector<Question> Remaining;
    Question Current;
    std::map<std::string, std::shared_ptr<engine::Sprite>> IconLookup;
    // The guide's anchored position when the quiz starts.
    engine::Vector2 GuideStart{0, 0};
    std::vector<Question> Questions;

    AnimatedLetterQuizActivity() : Questions(LetterQuiz::QuizTexts()) {}

    void Start() override;
    void Begin() override;
    void LockAnswers() override;
    // The next question; after the last, the guide slides out and Finished follows the slide.
    // Also offered to scene wiring (an animation event after a right answer).
    void Next();
    void ShowQuestion();
    void OnOptionClicked(LetterOption* option);
    void OnCorrect(AnimatedLetterOption* option);

private:
    std::vector<LetterOption*> LiveOptions() const;
    void GuideToStart();
};

} // namespace lh
