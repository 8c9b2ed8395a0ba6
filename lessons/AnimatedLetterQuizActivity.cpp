// The animated letter quiz.
#include "lessons/AnimatedLetterQuizActivity.h"

#include "exercises/CollectionExtensions.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/RectTransformTweens.h"

namespace lh {

// Keeps one entry per option, null ones included, so callers have to test each pointer as
// LockAnswers does.
std::vector<LetterOption*> AnimatedLetterQuizActivity::LiveOptions() const {
    std::vector<LetterOption*> out;
    for (const auto& option : Options) out.push_back(option.get());
    return out;
}

void AnimatedLetterQuizActivity::GuideToStart() {
    if (engine::RectTransform* guide = Guide.get()) guide->setAnchoredPosition(GuideStart);
}

void AnimatedLetterQuizActivity::Start() {
    for (const auto& option : Options)
        if (AnimatedLetterOption* o = option.get())
            o->Clicked.Add(engine::Action<LetterOption*>(this, &AnimatedLetterQuizActivity::OnOptionClicked));
    // Recorded before any tween moves the guide, because GuideToStart returns it to this position
    // for every question. Start must therefore run before Begin.
    if (engine::RectTransform* guide = Guide.get()) GuideStart = guide->anchoredPosition();
    IconLookup = LetterQuiz::Lookup(Icons);
}

void AnimatedLetterQuizActivity::Begin() {
    if (engine::Animator* animator = Animator.get()) animator->Play(QuizIntroState);
    GuideToStart();
    // Has to prepare Remaining before the delayed call fires, as Next draws its questions from
    // there.
    LetterQuiz::StartPass(Questions, Remaining);
    // Runs on scaled time. The link cancels the call if this object is destroyed first.
    engine::DOVirtual::DelayedCall(FirstQuestionDelay, engine::Action<>(this, &AnimatedLetterQuizActivity::Next), false)
        .SetLink(this);
}

void AnimatedLetterQuizActivity::LockAnswers() {
    for (LetterOption* option : LiveOptions())
        if (option) option->HideButton();
}

// Takes one question off Remaining per call, or ends the pass when none is left. With two
// questions, the first two calls show them and the third slides the guide out.
void AnimatedLetterQuizActivity::Next() {
    if (!Remaining.empty()) {
        Current = CollectionExtensions::TakeFirst(Remaining);
        ShowQuestion();
        return;
    }
    GuideToStart();
    // Finished waits for the slide to complete: the run screen hides the activity on that event
    // and would cut the movement short.
    engine::DOAnchorPos(Guide.get(), SlideOutPosition, SlideOutSeconds)
        .OnComplete(engine::Action<>::Bound(this, [this] { Finished.Raise(); }));
}

void AnimatedLetterQuizActivity::ShowQuestion() {
    LetterQuiz::Show(Current, IconLookup, Picture ? Picture->gameObject() : nullptr, Picture.get(), PromptLabel.get(),
                     LiveOptions());
    // Undoes what the previous answer left behind: the guide has moved, the result is showing and
    // the question is hidden.
    GuideToStart();
    if (engine::GameObject* result = ResultObject.get()) result->SetActive(false);
    if (engine::GameObject* question = QuestionObject.get()) question->SetActive(true);
    if (engine::Animator* animator = Animator.get()) animator->Play(QuizQuestionState);
}

void AnimatedLetterQuizActivity::OnOptionClicked(LetterOption* option) {
    // The event hands over the base type, while ShowResult is called on the animated one; null or
    // another kind of option is ignored.
    auto* chosen = dynamic_cast<AnimatedLetterOption*>(option);
    if (!chosen) return;
    // A wrong choice does not lock the answers, so one question can raise Answered(false) several
    // times before its Answered(true).
    if (chosen->Key != Current.Answer) {
        chosen->ShowResult(false);
        Answered.Raise(false);
        return;
    }
    // Locked before the sequence starts, so a second click cannot launch another one while it
    // plays.
    LockAnswers();
    OnCorrect(chosen);
}

void AnimatedLetterQuizActivity::OnCorrect(AnimatedLetterOption* option) {
    LetterQuiz::HideAllBut(LiveOptions(), option);
    option->ShowResult(true);
    // Serves as the anchored position of both the letter and the guide, so they line up with the
    // option only if their rects share its parent space and anchors.
    const engine::Vector2 chosenAt = option->Rect ? option->Rect->anchoredPosition() : engine::Vector2{0, 0};
    if (engine::TextLabel* letter = AnswerLetter.get()) {
        letter->setText(option->Key);
        if (engine::RectTransform* rect = letter->rectTransform()) rect->setAnchoredPosition(chosenAt);
        letter->gameObject()->SetActive(true);
    }
    // The previous right answer ended by scaling this picture to 0; without the reset it would
    // stay invisible from the second one on.
    if (engine::RectTransform* flying = FlyingPicture.get()) flying->setLocalScale(engine::Vector3::one());

    // A world position, unlike chosenAt, because the letter is moved by DOMove, which works in
    // world space.
    const engine::Vector3 promptAt = PromptLabel ? PromptLabel->transform()->position() : engine::Vector3{0, 0, 0};
    engine::Sequence sequence = engine::DOTween::Sequence();
    // (a) the guide to the chosen letter
    sequence.AppendInterval(0.5f).Append(engine::DOAnchorPos(Guide.get(), chosenAt, 0.6f));
    // (b) the letter into the word
    sequence.AppendInterval(0.3f).Append(
        engine::DOMove(AnswerLetter ? AnswerLetter->transform() : nullptr, promptAt, 0.3f));
    sequence.AppendCallback(engine::Action<>::Bound(this, [this] {
        if (engine::TextLabel* letter = AnswerLetter.get()) letter->gameObject()->SetActive(false);
        if (engine::TextLabel* prompt = PromptLabel.get()) prompt->setText(Current.Word);
    }));
    // (c) the picture flies off and shrinks, while the guide goes home
    sequence.AppendInterval(1.f).AppendCallback(engine::Action<>::Bound(this, [this] {
        // A right answer is reported only now, about 2.7 s after the click, while a wrong one is
        // reported at once. The run screen's sound and log step follow this moment.
        Answered.Raise(true);
        if (engine::GameObject* question = QuestionObject.get()) question->SetActive(false);
        if (engine::RectTransform* flying = FlyingPicture.get()) {
            // Starts the flight where the question's picture stands; its position can still be
            // read although the question object has just been hidden.
            if (Picture) flying->setPosition(Picture->transform()->position());
            flying->gameObject()->SetActive(true);
            // Runs beside the sequence, not in it: 0.5 s delay plus 0.7 s flight ends at 1.2 s,
            // inside the 1.5 s shrink, so the picture arrives before OnComplete hides it.
            engine::DOAnchorPos(flying, FlyingPictureEnd, 0.7f).SetDelay(0.5f);
        }
        if (engine::GameObject* result = ResultObject.get()) result->SetActive(true);
        engine::DOAnchorPos(Guide.get(), engine::Vector2{0, 0}, 0.5f);
    }));
    sequence.Append(engine::DOScale(FlyingPicture.get(), 0.f, 1.5f));
    // (c) is the sequence's last part: its end is the sequence's.
    sequence.OnComplete(engine::Action<>::Bound(this, [this] {
        if (engine::RectTransform* flying = FlyingPicture.get()) flying->gameObject()->SetActive(false);
        // A separate call that the sequence's link does not cover, so it gets a link of its own.
        engine::DOVirtual::DelayedCall(CorrectStateDelay,
                                       engine::Action<>::Bound(this,
                                                               [this] {
                                                                   if (engine::Animator* animator = Animator.get())
                                                                       animator->Play(QuizCorrectState);
                                                               }),
                                       false)
            .SetLink(this);
    }));
    // Ends the sequence with this object, so its remaining steps do not play on after the screen
    // is destroyed.
    sequence.SetLink(this);
}

} // namespace lh
