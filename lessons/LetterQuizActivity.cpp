// The plain letter quiz, its letter buttons, start button and particle button.
#include "lessons/LetterQuizActivity.h"

#include "exercises/CollectionExtensions.h"
#include "platform/log/Debug.h"
#include "platform/tween/DOTween.h"

#include <stdexcept>

namespace lh {

namespace {
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void SetShown(const engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
} // namespace

void LetterOption::Awake() {
    if (engine::Button* button = Button.get())
        button->onClick.AddListener(engine::Action<>(this, &LetterOption::OnClick));
}

void LetterOption::OnClick() {
    Clicked.Raise(this);
    HideButton();
}

// Hide and HideButton switch off the visual and the button separately, so an option used for an
// earlier question needs both switched on again.
void LetterOption::Setup(std::string key) {
    Key = std::move(key);
    if (engine::TextLabel* label = Label.get()) label->setText(Key);
    SetShown(Visual.get(), true);
    SetShown(Button.get(), true);
}

void LetterOption::Hide() { SetShown(Visual.get(), false); }

void LetterOption::HideButton() { SetShown(Button.get(), false); }

void AnimatedLetterOption::Awake() {
    SetShown(WrongMark.get(), false);
    SetShown(RightMark.get(), false);
    // The override replaces the base Awake; without this call the button's click would not reach
    // OnClick.
    LetterOption::Awake();
}

void AnimatedLetterOption::ShowResult(bool right) {
    Hide();
    // The callback captures the reference rather than m and resolves it again after 0.5 s, so a
    // mark gone by then reads as null and SetShown skips it. SetLink also ends the tween with the
    // mark's object, and the false argument keeps the delay on scaled time.
    engine::Ref<engine::GameObject> mark = right ? RightMark : WrongMark;
    if (engine::GameObject* m = mark.get()) {
        m->SetActive(true);
        // A tween, not a routine: the option's own object may have just been hidden.
        engine::DOVirtual::DelayedCall(ResultSeconds,
                                       engine::Action<>::Bound(m, [mark] { SetShown(mark.get(), false); }), false)
            .SetLink(m);
    }
    HideButton();
}

std::vector<Question> LetterQuiz::QuizTexts() {
    return {
        {"cat", "c_t", "a", {"a", "o", "u"}},
        {"dog", "d_g", "o", {"o", "a", "e"}},
        {"sun", "s_n", "u", {"u", "e", "a"}},
    };
}

void LetterQuiz::DuplicateIcon(const std::string& name) {
    throw std::invalid_argument("Letter quiz: the picture name " + name + " is listed twice");
}

// With the questions cat, dog, sun, this pass gets exactly that order; a shuffle to sun, cat, dog
// shows up only when the next pass copies the list.
void LetterQuiz::StartPass(std::vector<Question>& questions, std::vector<Question>& remaining) {
    remaining = questions;
    CollectionExtensions::Shuffle(questions);
}

void LetterQuiz::Show(Question& current, const std::map<std::string, std::shared_ptr<engine::Sprite>>& lookup,
                      engine::GameObject* pictureObject, engine::Image* picture, engine::TextLabel* prompt,
                      const std::vector<LetterOption*>& options) {
    CollectionExtensions::Shuffle(current.letters);
    SetShown(pictureObject, true);
    // A word without a picture is logged and the question still runs, with the Image keeping the
    // sprite it had.
    if (picture) {
        auto found = lookup.find(current.Word);
        if (found != lookup.end()) picture->sprite = found->second;
        else engine::Debug::LogError(std::string(MissingPictureLog) + current.Word);
    }
    if (prompt) prompt->setText(current.Prompt);
    for (size_t i = 0; i < options.size() && i < current.letters.size(); ++i)
        if (options[i]) options[i]->Setup(current.letters[i]);
}

// Touches visuals alone: the chosen option and the buttons stay as they are, so the caller hides
// those itself.
void LetterQuiz::HideAllBut(const std::vector<LetterOption*>& options, LetterOption* chosen) {
    for (LetterOption* option : options)
        if (option && option != chosen) option->Hide();
}

// Unset options stay in the list as null, which keeps option i at index i for Show; callers test
// each entry.
std::vector<LetterOption*> LetterQuizActivity::LiveOptions() const {
    std::vector<LetterOption*> out;
    for (const auto& option : Options) out.push_back(option.get());
    return out;
}

void LetterQuizActivity::Start() {
    for (const auto& option : Options)
        if (LetterOption* o = option.get())
            o->Clicked.Add(engine::Action<LetterOption*>(this, &LetterQuizActivity::OnOptionClicked));
    IconLookup = LetterQuiz::Lookup(Icons);
}

// A call in mid-pass drops the questions left over, since Remaining is overwritten.
void LetterQuizActivity::StartQuiz() {
    LetterQuiz::StartPass(Questions, Remaining);
    Next();
}

void LetterQuizActivity::Next() {
    if (Remaining.empty()) return;
    Current = CollectionExtensions::TakeFirst(Remaining);
    ShowQuestion();
}

void LetterQuizActivity::ShowQuestion() {
    LetterQuiz::Show(Current, IconLookup, PictureObject.get(), Picture.get(), PromptLabel.get(), LiveOptions());
}

void LetterQuizActivity::OnOptionClicked(LetterOption* option) {
    if (!option) return;
    // The letter is compared, not the position, because Show shuffles the letters. For cat, a
    // click on o hides o and leaves a and u to try; a click on a takes the buttons away before the
    // word is completed.
    if (option->Key == Current.Answer) {
        for (LetterOption* o : LiveOptions())
            if (o) o->HideButton();
        OnCorrect(option);
        return;
    }
    option->Hide();
    option->HideButton();
}

// The answer label takes over from the chosen letter, which is hidden like the rest, and the
// prompt changes from c_t to cat. The question then stays up until Next is called.
void LetterQuizActivity::OnCorrect(LetterOption* option) {
    LetterQuiz::HideAllBut(LiveOptions(), option);
    option->Hide();
    option->HideButton();
    if (engine::TextLabel* answer = AnswerLabel.get()) {
        answer->gameObject()->SetActive(true);
        answer->setText(option->Key);
    }
    if (engine::TextLabel* prompt = PromptLabel.get()) prompt->setText(Current.Word);
}

void QuizStartButton::Awake() {
    if (engine::Button* button = Button.get())
        button->onClick.AddListener(engine::Action<>(this, &QuizStartButton::OnClick));
}

// The object is shown and the button hidden even when no quiz is set.
void QuizStartButton::OnClick() {
    SetShown(ShowObject.get(), true);
    SetShown(Button.get(), false);
    if (LetterQuizActivity* quiz = Quiz.get()) {
        quiz->gameObject()->SetActive(true);
        quiz->StartQuiz();
    }
}

void ParticleBurstButton::Awake() {
    if (engine::Button* button = Button.get())
        button->onClick.AddListener(engine::Action<>(this, &ParticleBurstButton::OnClick));
}

void ParticleBurstButton::OnClick() {
    if (engine::ParticleSystem* particles = Particles.get()) particles->Emit(BurstCount);
}

} // namespace lh
