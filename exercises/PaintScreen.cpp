// The question paint screens.
#include "exercises/PaintScreen.h"

#include "exercises/CharacterAnimHelper.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/math/Random.h"

#include <algorithm>

namespace lh {

namespace {
// Changes the alpha alone, so a hidden part keeps its red, green and blue for when it is shown.
void SetAlpha(AnswerButton& part, float alpha) {
    if (engine::Image* picture = part.Picture.get()) picture->color.a = alpha;
}
void SetQuestionTrigger(PaintQuestion* question, std::string_view trigger) {
    if (!question) return;
    if (engine::Animator* animator = question->Animator.get()) animator->SetTrigger(trigger);
}
} // namespace

// --- shared steps ---

void PaintScreen::WireAnswers() {
    for (auto& entry : Answers) {
        AnswerButton* answer = entry.get();
        if (!answer || !answer->Button) continue;
        engine::Ref<AnswerButton> bound(answer);
        answer->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { Select(bound.get()); }));
    }
}

// Each call adds one more listener, so a part must be wired once or a single tap would be judged
// several times. QuestionPaintScreen wires parts when their question is picked, FreePaintScreen
// wires them all in Awake.
void PaintScreen::WireTarget(PaintTarget* target) {
    if (!target || !target->Button) return;
    engine::Ref<PaintTarget> bound(target);
    target->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { Judge(bound.get()); }));
}

void PaintScreen::BeforeOpening() {
    if (engine::GameObject* start = StartObject.get()) start->SetActive(true);
}

void PaintScreen::Select(AnswerButton* answer) { selection_.Select(answer); }

// The highlight and the interactable state are restored while the answer can still be read from
// the selection, which is why Clear comes last. With nothing selected, only Clear runs.
void PaintScreen::Deselect() {
    if (AnswerButton* selected = selection_.Selected()) {
        SwatchSelection::SetHighlight(*selected, false);
        selected->SetInteractable(true);
    }
    selection_.Clear();
}

// A tap with no colour selected is ignored. The verdict compares the selected answer's object name
// with the part's accepted names, not the colours, so renaming an answer object changes what
// counts as right.
void PaintScreen::Judge(PaintTarget* target) {
    AnswerButton* selected = selection_.Selected();
    if (!target || !selected) return;
    // Must come before the verdict: both outcomes read CurrentQuestion, for the consumed names,
    // the animator trigger or the voice.
    TakeQuestionOf(target);
    if (target->Accepts(selected->gameObject()->name())) PaintCorrect(target);
    else StartCoroutine(WrongRoutine(engine::Ref<PaintTarget>(target)));
}

// Needs a live selection, since it is dereferenced without a check; Judge has made sure of it.
// Ends in AfterCorrect, where each screen decides what opens next and whether the selection is
// dropped.
void PaintScreen::PaintCorrect(PaintTarget* target) {
    AnswerButton* selected = selection_.Selected();
    if (engine::Image* picture = target->Picture.get())
        if (engine::Image* colour = selected->Picture.get()) picture->color = colour->color;
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, target->transform()->position());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCorrect();
    if (engine::Animator* character = CharacterAnimator.get()) character->Play(CharacterAnimHelper::CelebrateState);
    // The painted picture stops catching taps, so it cannot block parts lying beneath it.
    if (engine::Image* picture = target->Picture.get()) picture->raycastTarget = false;
    target->SetInteractable(false);
    // The painted part is still in Targets here, so it loses the name as well. Example: with parts
    // accepting {red, blue} and {red, green}, painting the first one red leaves {blue} and
    // {green}.
    if (PaintQuestion* question = CurrentQuestion.get(); question && question->ConsumeNames) {
        const std::string name = selected->gameObject()->name();
        for (auto& part : question->Targets)
            if (PaintTarget* p = part.get()) std::erase(p->AcceptedNames, name);
    }
    AfterCorrect(target);
}

// The part really takes the wrong colour, and the calling routine has to turn it white again. Call
// it before Deselect, because the colour is read from the selection.
void PaintScreen::ShowWrong(PaintTarget& target, float lockSeconds) {
    BlockInput(lockSeconds);
    if (engine::Image* picture = target.Picture.get())
        if (AnswerButton* selected = selection_.Selected())
            if (engine::Image* colour = selected->Picture.get()) picture->color = colour->color;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayWrong();
    SetQuestionTrigger(CurrentQuestion.get(), AnswerButton::WrongTrigger);
}

void PaintScreen::PlayQuestionVoice() const {
    if (SoundManager* sound = SoundManager::Instance.get())
        if (PaintQuestion* question = CurrentQuestion.get()) sound->PlayOneShot(question->Voice);
}

// --- one question at a time ---

QuestionPaintScreen::QuestionPaintScreen() {
    Config.MusicLevel = 0.25f;
    Config.MusicFadeSeconds = 1.f;
    Config.HintRestartDelay = 5.f;
}

// The first question is picked and its first part opened before the intro runs. SpeakOnNext is
// still false by default, so this first call stays silent and IntroRoutine plays the voice.
void QuestionPaintScreen::Awake() {
    WireAnswers();
    NextQuestion();
}

void QuestionPaintScreen::OpenCurrentTarget() {
    if (PaintTarget* part = CurrentTarget.get()) {
        part->SetInteractable(true);
        SetAlpha(*part, 1.f);
    }
}

// Picks a random question among those left, for example index 0, 1 or 2 of three. Its parts are
// made transparent and locked, then the first one alone is shown and opened; AfterCorrect opens
// the others in list order. The question stays in Questions until AfterQuestion removes it.
void QuestionPaintScreen::NextQuestion() {
    if (Questions.empty()) return;
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Questions.size())));
    CurrentQuestion = Questions[index];
    PaintQuestion* question = CurrentQuestion.get();
    if (!question) return;
    for (auto& entry : question->Targets) {
        PaintTarget* part = entry.get();
        if (!part) continue;
        WireTarget(part);
        SetAlpha(*part, 0.f);
        part->SetInteractable(false);
    }
    // A question without parts gets an empty reference, which OpenCurrentTarget passes over.
    CurrentTarget = question->Targets.empty() ? engine::Ref<PaintTarget>() : question->Targets.front();
    OpenCurrentTarget();
    SetAllInteractable(Answers, true);
    // The call from Awake ends here; later calls go on to animate and speak the question and drop
    // the colour selected for the previous one.
    if (!SpeakOnNext) return;
    if (engine::Animator* animator = question->Animator.get()) animator->Play(ExerciseNames::ItemIntroState);
    PlayQuestionVoice();
    BlockInput(VoiceSeconds({question->Voice.get()}, 1.f));
    Deselect();
}

// CurrentQuestion is read again after the waits instead of keeping the first pointer across them.
engine::Coroutine QuestionPaintScreen::IntroRoutine() {
    PaintQuestion* question = CurrentQuestion.get();
    BlockInput(VoiceSeconds({question ? question->Voice.get() : nullptr}, 2.5f));
    co_await engine::WaitForSeconds{0.5f};
    co_await PlayIntroOf(&Answers, 0.1f);
    co_await engine::WaitForSeconds{1.f};
    if (PaintQuestion* q = CurrentQuestion.get())
        if (engine::Animator* animator = q->Animator.get()) animator->Play(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.5f};
    PlayQuestionVoice();
    // From now on NextQuestion introduces each question itself. Setting this earlier would not
    // affect the first question, which Awake has already chosen.
    SpeakOnNext = true;
}

// Removes the painted part and any empty entries, then opens the new front part. The selection is
// kept, so the same colour can go straight onto the next part.
void QuestionPaintScreen::AfterCorrect(PaintTarget* target) {
    PaintQuestion* question = CurrentQuestion.get();
    if (!question) return;
    std::erase_if(question->Targets, [target](const engine::Ref<PaintTarget>& t) { return !t || t.get() == target; });
    if (!question->Targets.empty()) {
        CurrentTarget = question->Targets.front();
        OpenCurrentTarget();
        return;
    }
    // The 13 s lock outlasts the 2 + 2 + 4 = 8 s that AfterQuestion waits before it moves on.
    BlockInput(13.f);
    SetQuestionTrigger(question, AnswerButton::CorrectTrigger);
    StartCoroutine(AfterQuestion());
}

// The wrong colour shows for 2 s, then the selection is dropped and the part returns to opaque
// white; the question is spoken again half a second later. The part stays open for another try.
engine::Coroutine QuestionPaintScreen::WrongRoutine(engine::Ref<PaintTarget> target) {
    PaintQuestion* question = CurrentQuestion.get();
    if (PaintTarget* t = target.get()) ShowWrong(*t, VoiceSeconds({question ? question->Voice.get() : nullptr}, 2.f));
    co_await engine::WaitForSeconds{2.f};
    Deselect();
    if (PaintTarget* t = target.get())
        if (engine::Image* picture = t->Picture.get()) picture->color = engine::Color{1, 1, 1, 1};
    co_await engine::WaitForSeconds{0.5f};
    PlayQuestionVoice();
}

// The finished question leaves the list only after all the waits, so IsDone stays false while its
// closing sequence runs. What is left in Questions then decides between completion and another
// question.
engine::Coroutine QuestionPaintScreen::AfterQuestion() {
    SetAllInteractable(Answers, false);
    co_await engine::WaitForSeconds{2.f};
    PlayQuestionVoice();
    co_await engine::WaitForSeconds{2.f};
    if (FeedbackEffects* effects = Effects.get()) effects->PlayAfter(4.f);
    co_await engine::WaitForSeconds{4.f};
    PaintQuestion* question = CurrentQuestion.get();
    if (question)
        if (engine::Animator* animator = question->Animator.get()) animator->Play(ExerciseNames::AfterAnswerState);
    std::erase_if(Questions, [question](const engine::Ref<PaintQuestion>& q) { return !q || q.get() == question; });
    if (Questions.empty()) RaiseCompleted();
    else NextQuestion();
}

// --- every question at once ---

FreePaintScreen::FreePaintScreen() {
    Config.MusicLevel = 0.f;
    Config.MusicFadeSeconds = 2.f;
    Config.HintRestartDelay = 5.f;
}

// Wires every part in the scene at once and leaves its interactable state as it was set. Progress
// is counted in each question's own Targets; this screen's Targets list is not shortened as parts
// are painted.
void FreePaintScreen::Awake() {
    WireAnswers();
    if (AnswerButton* replay = ReplayButton.get(); replay && replay->Button)
        replay->Button->onClick.AddListener(engine::Action<>::Bound(this, [] {
            if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLoopSource();
        }));
    Targets.clear();
    for (PaintTarget* part : engine::GameObject::FindObjectsOfType<PaintTarget>()) {
        Targets.emplace_back(part);
        WireTarget(part);
    }
}

void FreePaintScreen::BeforeOpening() {
    PaintScreen::BeforeOpening();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLoopSource();
}

engine::Coroutine FreePaintScreen::IntroRoutine() {
    co_await PlayIntroOf(&Answers, 0.1f);
    co_await engine::WaitForSeconds{1.f};
    // Painting can erase questions during the waits. An index with the size read again each turn
    // stays valid, where an iterator would not.
    for (size_t i = 0; i < Questions.size(); ++i) {
        if (PaintQuestion* q = Questions[i].get())
            if (engine::Animator* animator = q->Animator.get()) animator->Play(ExerciseNames::ItemIntroState);
        co_await engine::WaitForSeconds{0.1f};
    }
}

// All questions are on show together, so the one being judged is found among the part's parents.
// If none is found, a right part is still painted but no question advances.
void FreePaintScreen::TakeQuestionOf(PaintTarget* target) {
    CurrentQuestion = target->GetComponentInParent<PaintQuestion>();
}

// Unlike the one-question screen, the colour is deselected after each right part, so the learner
// must pick again for the next one.
void FreePaintScreen::AfterCorrect(PaintTarget* target) {
    if (PaintQuestion* question = CurrentQuestion.get()) {
        std::erase_if(question->Targets,
                      [target](const engine::Ref<PaintTarget>& t) { return !t || t.get() == target; });
        if (question->Targets.empty()) {
            SetQuestionTrigger(question, AnswerButton::CorrectTrigger);
            // The question is erased before CompleteRoutine starts, because that routine looks at
            // Questions first. It is started for each finished question and goes on only when none
            // is left.
            std::erase_if(Questions,
                          [question](const engine::Ref<PaintQuestion>& q) { return !q || q.get() == question; });
            StartCoroutine(CompleteRoutine());
        } else if (PaintTarget* next = question->Targets.front().get()) {
            next->SetInteractable(true);
        }
    }
    Deselect();
}

// The input lock and the wait are both 2 s, so the part turns white again as the lock runs out.
engine::Coroutine FreePaintScreen::WrongRoutine(engine::Ref<PaintTarget> target) {
    if (PaintTarget* t = target.get()) ShowWrong(*t, 2.f);
    co_await engine::WaitForSeconds{2.f};
    Deselect();
    if (PaintTarget* t = target.get())
        if (engine::Image* picture = t->Picture.get()) picture->color = engine::Color{1, 1, 1, 1};
}

engine::Coroutine FreePaintScreen::CompleteRoutine() {
    if (!Questions.empty()) co_return;
    if (AnswerButton* replay = ReplayButton.get()) replay->SetInteractable(false);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        // The music rises over 2 s while the loop source fades to silence over 3 s, so the two
        // overlap.
        sound->FadeMusic(0.25f, 2.f);
        sound->FadeSource(sound->LoopSource(), 0.f, 3.f);
    }
    co_await engine::WaitForSeconds{2.f};
    if (FeedbackEffects* effects = Effects.get()) effects->PlayAfter(4.f);
    co_await engine::WaitForSeconds{4.f};
    RaiseCompleted();
}

} // namespace lh
