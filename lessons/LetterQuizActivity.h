// The plain missing-letter quiz: a picture, the word with a gap and three letter buttons; a wrong
// letter disappears, the right one completes the word. Beside it the pieces both quizzes share.
#pragma once

#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct Question {
    // Also the name of its picture.
    std::string Word;
    // The word as shown, with the gap.
    std::string Prompt;
    // One of the letters.
    std::string Answer;
    std::array<std::string, 3> letters;
};

// A letter button: a click raises Clicked and then hides the button.
class LetterOption : public engine::MonoBehaviour {
public:
    engine::Event<LetterOption*> Clicked;
    engine::Ref<engine::GameObject> Visual;
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::Button> Button;
    std::string Key;

    void Awake() override;
    void OnClick();
    // Key and label, the option and its button shown.
    void Setup(std::string key);
    void Hide();
    void HideButton();
};

// The animated quiz's letter button, with a mark for a right and one for a wrong choice.
class AnimatedLetterOption : public LetterOption {
public:
    static constexpr float ResultSeconds = 0.5f;

    engine::Ref<engine::GameObject> WrongMark;
    engine::Ref<engine::GameObject> RightMark;
    engine::Ref<engine::RectTransform> Rect;

    void Awake() override;
    // The option goes; its mark shows for ResultSeconds.
    void ShowResult(bool right);
};

// What both quizzes do alike: the pictures by word, the passes and the questions they take.
struct LetterQuiz {
    // The three questions of QuizTexts, in declaration order.
    static std::vector<Question> QuizTexts();
    static constexpr std::string_view MissingPictureLog = "Letter quiz: no picture is named ";

    // name -> sprite; a name listed twice throws (a content error of the scene).
    template <class IconList>
    static std::map<std::string, std::shared_ptr<engine::Sprite>> Lookup(const IconList& icons);
    // Remaining takes a copy of the questions, then the list itself is shuffled: each pass asks in
    // the order the previous pass's shuffle left.
    static void StartPass(std::vector<Question>& questions, std::vector<Question>& remaining);
    // The letters shuffled, the picture and the prompt shown, option i set up with letter i.
    static void Show(Question& current, const std::map<std::string, std::shared_ptr<engine::Sprite>>& lookup,
                     engine::GameObject* pictureObject, engine::Image* picture, engine::TextLabel* prompt,
                     const std::vector<LetterOption*>& options);
    // The other options go, the chosen one and its button too.
    static void HideAllBut(const std::vector<LetterOption*>& options, LetterOption* chosen);
    static void DuplicateIcon(const std::string& name);
};

class LetterQuizActivity : public engine::MonoBehaviour {
public:
    struct IconName {
        std::shared_ptr<engine::Sprite> sprite;
        std::string Name;
    };

    std::vector<IconName> Icons;
    std::vector<engine::Ref<LetterOption>> Options;
    engine::Ref<engine::GameObject> PictureObject;
    engine::Ref<engine::Image> Picture;
    engine::Ref<engine::TextLabel> PromptLabel;
    engine::Ref<engine::TextLabel> AnswerLabel;
    std::vector<Question> Remaining;
    Question Current;
    std::map<std::string, std::shared_ptr<engine::Sprite>> IconLookup;
    std::vector<Question> Questions;

    LetterQuizActivity() : Questions(LetterQuiz::QuizTexts()) {}

    void Start() override;
    void StartQuiz();
    // Called by scene wiring (a next button or an animation event); nothing when none remain.
    void Next();
    void ShowQuestion();
    void OnOptionClicked(LetterOption* option);
    void OnCorrect(LetterOption* option);

private:
    std::vector<LetterOption*> LiveOptions() const;
};

// Shows an object, hides its own button and starts a pass of the quiz.
class QuizStartButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> ShowObject;
    engine::Ref<LetterQuizActivity> Quiz;

    void Awake() override;
    void OnClick();
};

class ParticleBurstButton : public engine::MonoBehaviour {
public:
    static constexpr int BurstCount = 5;

    engine::Ref<engine::ParticleSystem> Particles;
    engine::Ref<engine::Button> Button;

    void Awake() override;
    void OnClick();
};

template <class IconList>
std::map<std::string, std::shared_ptr<engine::Sprite>> LetterQuiz::Lookup(const IconList& icons) {
    std::map<std::string, std::shared_ptr<engine::Sprite>> lookup;
    for (const auto& icon : icons) {
        if constexpr (requires { icon.sprite; }) {
            if (!lookup.emplace(icon.Name, icon.sprite).second) DuplicateIcon(icon.Name);
        } else {
            if (!lookup.emplace(icon.Name, icon.icon).second) DuplicateIcon(icon.Name);
        }
    }
    return lookup;
}

} // namespace lh
