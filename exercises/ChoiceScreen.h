// The picture choice screens: per question a speaker says a prompt (a letter or a word) and the
// learner taps the one of two pictures that fits; wrong taps mark the progress row.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/CharacterAnimHelper.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct ChoiceQuestion {
    // The letter or the word.
    std::string Key;
    std::shared_ptr<engine::AudioClip> Clip;
    // Two used, with the voice of each in the same order.
    std::vector<std::shared_ptr<engine::Sprite>> Pictures;
    std::vector<std::shared_ptr<engine::AudioClip>> PictureClips;
};

class ChoiceScreen : public ExerciseScreenBase {
public:
    static constexpr std::string_view ScreenDoneState = "ScreenDone";
    // A draw of 0..99 below this keeps the pictures in their order.
    static constexpr int32_t KeepOrderBelow = 51;

    engine::Ref<engine::Animator> ScreenAnimator;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<FeedbackEffects> Feedback;
    // Speaks the current prompt when clicked.
    engine::Ref<AnswerButton> Speaker;
    // The two picture buttons.
    std::vector<engine::Ref<AnswerButton>> AnswerButtons;
    // Questions not yet answered.
    std::vector<ChoiceQuestion> Questions;
    std::optional<ChoiceQuestion> Current;

    void Awake() override;
    void OnAnswerClicked(AnswerButton* button);
    void SetupChoice(size_t buttonIndex, size_t pictureIndex);
    engine::Coroutine QuestionRoutine();
    engine::Coroutine NextRoutine();
    // The name of the picture object a button shows; empty without one.
    static std::string PictureName(const AnswerButton& button);

protected:
    bool IsDone() const override { return Questions.empty(); }
    virtual bool IsCorrect(const AnswerButton& button) const = 0;
    // The screen's own steps of the question routine.
    virtual void BeforeQuestion() {}
    virtual void ShowPrompt() {}
    virtual float AfterCharacterSeconds() const = 0;
    virtual void SpeakOnIntro() {}
    virtual float AfterButtonsSeconds() const = 0;
    virtual void SpeakAfterButtons() {}
    virtual void BeforeJudging() {}
    // Run by the wiring, between the listeners and the screen animator's first state.
    virtual void FindPromptLabel() {}

private:
    void DrawQuestion();
    std::optional<size_t> currentIndex_;
};

// The prompt is a letter shown in a label: a picture is right when its name begins with it.
class LetterChoiceScreen : public ChoiceScreen {
public:
    engine::Ref<CharacterAnimHelper> Character;
    // Found among the speaker's children.
    engine::Ref<engine::Text> LetterLabel;

    void Start() override;
    // Ordinal: the first character of the picture's name against the whole label.
    static bool LetterMatches(std::string_view pictureName, std::string_view label);

protected:
    bool IsCorrect(const AnswerButton& button) const override;
    void FindPromptLabel() override;
    void ShowPrompt() override;
    float AfterCharacterSeconds() const override { return 1.7f; }
    void SpeakOnIntro() override;
    float AfterButtonsSeconds() const override { return 0.f; }
    void BeforeJudging() override;
    void Celebrate() override;
};

// The prompt is a spoken word: a picture is right when its name is the word; several characters.
class WordChoiceScreen : public ChoiceScreen {
public:
    void Start() override;
    engine::Coroutine ForEachCharacter(std::function<void(CharacterAnimHelper&)> action);

protected:
    bool IsCorrect(const AnswerButton& button) const override;
    void BeforeQuestion() override;
    float AfterCharacterSeconds() const override { return 1.2f; }
    float AfterButtonsSeconds() const override { return 0.5f; }
    void SpeakAfterButtons() override;
    void Celebrate() override;
};

} // namespace lh
